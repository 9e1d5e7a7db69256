// A small XML reader for the tests: checks that a picture or an XHTML page
// is well formed and gives back its elements to look at.
#ifndef TOOTHSET_TESTS_XML_CHECK_H_
#define TOOTHSET_TESTS_XML_CHECK_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

/// One element, its attributes and its text with every reference resolved.
struct xml_element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  ///< in the order written
  std::vector<xml_element> children;
  std::string text;  ///< the character data directly inside it, pieces joined

  /// The value of attribute `key`; nothing when it has none.
  std::optional<std::string> attribute(std::string_view key) const;
  /// The value of attribute `key` as a number; nothing when it has none or
  /// it is not wholly a number.
  std::optional<double> number(std::string_view key) const;
  /// Its own text followed by the whole text of each child in turn.
  std::string all_text() const;
};

/// A document read: its root, or the first fault found.
struct xml_document {
  std::optional<xml_element> root;
  /// Empty when well formed; else "line N: what is wrong".
  std::string error;
  bool declaration = false;  ///< it began with <?xml ...?>
};

/// Reads `text` as XML 1.0 without a DTD: an optional declaration and
/// DOCTYPE (without an internal subset), comments, processing
/// instructions, CDATA, exactly one root element; names, attributes quoted
/// and not repeated, tags closed in order, '&' only in the five named
/// references and numeric ones to allowed characters, no '<' in an
/// attribute value, no "]]>" in text, valid UTF-8 without control
/// characters but tab, line feed and carriage return.
xml_document read_xml(std::string_view text);

/// Every element under `root` (itself included) named `name`, or every
/// element when `name` is empty, in document order.
std::vector<const xml_element*> elements(const xml_element& root, std::string_view name = {});

/// The element under `root` (itself included) whose id is `id`; null when
/// none.
const xml_element* element_by_id(const xml_element& root, std::string_view id);

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_XML_CHECK_H_
