/*
 * Runs the XML reader on small documents held in string literals. One well-formed page exercises
 * the tree and its lookups, one element the number conversion, and a table of broken texts the
 * error messages.
 */
#include "tests/xml_check.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

TEST(XmlCheck, ReadsElementsAttributesAndReferences) {
  const xml_document doc = read_xml(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n<!-- a page -->\n"
      "<html lang='en'><body><p class=\"a&amp;b\" title=\"&lt;&#65;&#x42;&quot;\">1 &lt; 2 &amp; "
      "<b>3</b><![CDATA[<raw>]]></p><br/></body></html>\n");
  // Stops the test on an error, since the root dereferenced below would then be absent.
  ASSERT_EQ(doc.error, "");
  EXPECT_TRUE(doc.declaration);
  const xml_element& html = *doc.root;
  EXPECT_EQ(html.name, "html");
  EXPECT_EQ(html.attribute("lang"), "en");
  const std::vector<const xml_element*> p = elements(html, "p");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]->attribute("class"), "a&b");
  // Traced piece by piece: &lt; gives <, &#65; gives A, &#x42; gives B and &quot; gives the quote.
  EXPECT_EQ(p[0]->attribute("title"), "<AB\"");
  EXPECT_EQ(p[0]->text, "1 < 2 & <raw>");
  // The 3 comes last although its element stands before the CDATA section, because a child's text
  // follows all of its parent's own.
  EXPECT_EQ(p[0]->all_text(), "1 < 2 & <raw>3");
  // The five are html, body, p, b and br.
  EXPECT_EQ(elements(html).size(), 5u);
  EXPECT_EQ(element_by_id(html, "none"), nullptr);
}

TEST(XmlCheck, NumbersOfAttributes) {
  const xml_document doc = read_xml("<c cx=\"-12.5\" cy=\"3e2\" r=\"4mm\" s=\"\"/>");
  ASSERT_EQ(doc.error, "");
  EXPECT_EQ(doc.root->number("cx"), -12.5);
  EXPECT_EQ(doc.root->number("cy"), 300.0);
  EXPECT_EQ(doc.root->number("r"), std::nullopt);
  EXPECT_EQ(doc.root->number("s"), std::nullopt);
  EXPECT_EQ(doc.root->number("none"), std::nullopt);
}

TEST(XmlCheck, RefusesWhatIsNotWellFormed) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "no root element"},
      {"<a><b></a></b>", "</a> closes <b>"},
      {"<a>", "<a> never closed"},
      {"<a x=1/>", "unquoted"},
      {"<a x=\"1\" x=\"2\"/>", "given twice"},
      {"<a x=\"1\"y=\"2\"/>", "no space"},
      {"<a x=\"<\"/>", "'<' in an attribute"},
      {"<a>AT&T</a>", "a bare '&'"},
      {"<a>&nbsp;</a>", "unknown entity &nbsp;"},
      {"<a>&#0;</a>", "no allowed character"},
      {"<a>]]></a>", "\"]]>\" in text"},
      {"<a/><b/>", "after the root"},
      {"text<a/>", "text before"},
      {"<a>\x01</a>", "does not allow"},
      {"<a>\xff</a>", "not UTF-8"},
      {"<a>\xc0\xaf</a>", "overlong"},
      {"<a><!-- x -- y --></a>", "inside a comment"},
      {"<a>\n\n<b></c></a>", "line 3: </c> closes <b>"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", "internal subset"},
  };
  for (const auto& [text, fault] : cases) {
    const xml_document doc = read_xml(text);
    // A text wrongly accepted leaves the error empty, so the fragment is not found and the case
    // fails.
    EXPECT_NE(doc.error.find(fault), std::string::npos) << text << " -> " << doc.error;
    EXPECT_FALSE(doc.root) << text;
  }
}

}  // namespace
}  // namespace testing_support
