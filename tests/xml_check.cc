/*
 * Parses XML by recursive descent over a view of the text, building a tree of elements that own
 * their strings. The whole text is first checked as UTF-8; then the reader takes the prologue, the
 * root element with its nested content, and whatever may follow it. The parsing steps share one
 * cursor, pos_, and report failure by returning false with the reason in error_. The top level
 * turns that reason into a message with the line of the cursor, so a step that fails must leave
 * pos_ near the fault. Lookups walk the finished tree.
 */
#include "tests/xml_check.h"

#include <charconv>
#include <cstdint>

namespace testing_support {
namespace {

// Bytes from 0x80 up are all accepted, so a name may hold any non-ASCII character; their encoding
// has been checked by then. The parameter is unsigned because a signed char would make those bytes
// negative.
bool name_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool name_char(unsigned char c) {
  return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Leaves out the surrogates D800 to DFFF, FFFE and FFFF, and the control characters other than
// tab, line feed and carriage return. It serves both raw characters and numeric references.
bool allowed_char(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Expects a code point that allowed_char accepts. U+00E9, for example, becomes 0xC0 | 3 = 0xC3 and
// 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The UTF-8 check goes over the whole text first, so that the reader
// itself deals in bytes.
std::string utf8_fault(std::string_view s, std::size_t& at) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length; 0 marks a byte that cannot start a sequence, such as a stray
    // continuation byte.
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    // Set before the checks, so that on a fault it points to the start of the bad sequence.
    at = i;
    if (n == 0 || i + n > s.size()) return "not UTF-8";
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return "not UTF-8";
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // The smallest value that needs n bytes. C0 AF decodes to 0x2F, below 0x80, and is refused as
    // overlong.
    const std::uint32_t least = n == 1 ? 0 : n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < least) return "an overlong UTF-8 sequence";
    if (!allowed_char(cp)) return "a character XML does not allow";
    i += n;
  }
  return {};
}

// Keeps a view, so the text must outlive the reader. The cursor is never rewound, so each reader
// serves for one read().
class reader {
 public:
  explicit reader(std::string_view s) : s_(s) {}

  xml_document read() {
    xml_document doc;
    std::size_t at = 0;
    if (std::string f = utf8_fault(s_, at); !f.empty()) {
      pos_ = at;
      doc.error = fault(f);
      return doc;
    }
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    // The blank after xml keeps a processing instruction such as <?xml-stylesheet from being taken
    // for the declaration.
    if (s_.substr(pos_, 6) == "<?xml ") {
      doc.declaration = true;
      if (!skip_past("?>")) return failed(doc, "an unclosed XML declaration");
    }
    bool doctype = false;
    while (true) {
      skip_space();
      if (done()) return failed(doc, "no root element");
      if (starts("<!--")) {
        if (!comment()) return failed(doc, error_);
      } else if (starts("<?")) {
        if (!skip_past("?>")) return failed(doc, "an unclosed processing instruction");
      } else if (starts("<!DOCTYPE")) {
        if (doctype) return failed(doc, "a second DOCTYPE");
        doctype = true;
        const std::size_t end = s_.find('>', pos_);
        const std::size_t subset = s_.find('[', pos_);
        if (end == std::string_view::npos) return failed(doc, "an unclosed DOCTYPE");
        // npos is the largest value, so a missing '[' compares as beyond the end, as does one
        // later in the document.
        if (subset < end) return failed(doc, "a DOCTYPE with an internal subset");
        pos_ = end + 1;
      } else {
        break;
      }
    }
    if (!starts("<")) return failed(doc, "text before the root element");
    xml_element root;
    if (!element(root)) return failed(doc, error_);
    while (true) {
      skip_space();
      if (done()) break;
      if (starts("<!--")) {
        if (!comment()) return failed(doc, error_);
      } else if (starts("<?")) {
        if (!skip_past("?>")) return failed(doc, "an unclosed processing instruction");
      } else {
        return failed(doc, "something after the root element");
      }
    }
    // Stored only once everything has been read, so a document with an error has no root.
    doc.root = std::move(root);
    return doc;
  }

 private:
  bool done() const { return pos_ >= s_.size(); }
  bool starts(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
  void skip_space() {
    while (!done() && space(s_[pos_])) ++pos_;
  }
  bool skip_past(std::string_view t) {
    const std::size_t end = s_.find(t, pos_);
    if (end == std::string_view::npos) return false;
    pos_ = end + t.size();
    return true;
  }
  std::string fault(std::string_view what) const {
    std::size_t line = 1;
    for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i)
      if (s_[i] == '\n') ++line;
    return "line " + std::to_string(line) + ": " + std::string(what);
  }
  xml_document& failed(xml_document& doc, std::string_view what) {
    doc.error = fault(what);
    return doc;
  }
  bool fail(std::string what) {
    error_ = std::move(what);
    return false;
  }

  // The caller has seen "<!--". The first "--" after it must belong to the closing "-->", which is
  // why the search is for two dashes and not three characters.
  bool comment() {
    pos_ += 4;
    const std::size_t end = s_.find("--", pos_);
    if (end == std::string_view::npos) return fail("an unclosed comment");
    pos_ = end;
    if (!starts("-->")) return fail("\"--\" inside a comment");
    pos_ += 3;
    return true;
  }

  bool name(std::string& out) {
    if (done() || !name_start(static_cast<unsigned char>(s_[pos_]))) return fail("a name expected");
    const std::size_t start = pos_;
    while (!done() && name_char(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    out = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  // A reference after '&', resolved into `out`.
  bool reference(std::string& out) {
    const std::size_t end = s_.find(';', pos_);
    // The distance counts the '&', so at most 11 characters may stand before the ';'. Without this
    // limit a bare '&' would pair with a ';' far on in the text.
    if (end == std::string_view::npos || end - pos_ > 12) return fail("a bare '&'");
    const std::string_view ref = s_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    if (ref == "amp") return out += '&', true;
    if (ref == "lt") return out += '<', true;
    if (ref == "gt") return out += '>', true;
    if (ref == "quot") return out += '"', true;
    if (ref == "apos") return out += '\'', true;
    if (ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      const auto [p, ec] =
          std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      // The number must use up all the digits: &#x4G; stops early, an overlarge value sets ec, and
      // &#0; parses but is not allowed.
      if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() ||
          !allowed_char(cp))
        return fail("a character reference to no allowed character");
      append_utf8(out, cp);
      return true;
    }
    return fail("an unknown entity &" + std::string(ref) + ";");
  }

  bool attribute_value(std::string& out) {
    if (done() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail("an unquoted attribute value");
    const char quote = s_[pos_++];
    while (true) {
      if (done()) return fail("an unclosed attribute value");
      const char c = s_[pos_];
      if (c == quote) {
        ++pos_;
        return true;
      }
      if (c == '<') return fail("'<' in an attribute value");
      if (c == '&') {
        // The resolved character goes straight to out, so &lt; or &quot; neither trips the '<'
        // check nor ends the value.
        if (!reference(out)) return false;
        continue;
      }
      out += c;
      ++pos_;
    }
  }

  // Starts on the '<' and leaves the cursor after the element's end. Child elements are read by
  // recursion, so the call depth follows the nesting.
  bool element(xml_element& e) {
    ++pos_;  // '<'
    if (!name(e.name)) return false;
    while (true) {
      const std::size_t before = pos_;
      skip_space();
      if (done()) return fail("an unclosed tag <" + e.name + ">");
      if (starts("/>")) {
        pos_ += 2;
        return true;
      }
      if (s_[pos_] == '>') {
        ++pos_;
        break;
      }
      // An unmoved cursor means no blank came first, as in x="1"y="2". The tag endings are tested
      // earlier because they need none.
      if (pos_ == before) return fail("no space before an attribute of <" + e.name + ">");
      std::string key, value;
      if (!name(key)) return false;
      skip_space();
      if (done() || s_[pos_] != '=') return fail("attribute " + key + " without a value");
      ++pos_;
      skip_space();
      if (!attribute_value(value)) return false;
      if (e.attribute(key)) return fail("attribute " + key + " given twice");
      e.attributes.emplace_back(std::move(key), std::move(value));
    }
    // The content up to the matching end tag.
    while (true) {
      if (done()) return fail("<" + e.name + "> never closed");
      if (starts("</")) {
        pos_ += 2;
        std::string closing;
        if (!name(closing)) return false;
        skip_space();
        if (done() || s_[pos_] != '>') return fail("an unclosed end tag");
        if (closing != e.name) return fail("</" + closing + "> closes <" + e.name + ">");
        ++pos_;
        return true;
      }
      // The longer openings must be tried before the plain '<', which would take them for a child
      // element.
      if (starts("<!--")) {
        if (!comment()) return false;
      } else if (starts("<![CDATA[")) {
        pos_ += 9;
        const std::size_t end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) return fail("an unclosed CDATA section");
        // Copied as it stands: markup and '&' inside CDATA are plain text.
        e.text += s_.substr(pos_, end - pos_);
        pos_ = end + 3;
      } else if (starts("<?")) {
        if (!skip_past("?>")) return fail("an unclosed processing instruction");
      } else if (starts("<")) {
        xml_element child;
        if (!element(child)) return false;
        e.children.push_back(std::move(child));
      } else if (starts("&")) {
        if (!reference(e.text)) return false;
      } else {
        if (starts("]]>")) return fail("\"]]>\" in text");
        e.text += s_[pos_++];
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Adds an element before its children, which gives document order.
void collect(const xml_element& e, std::string_view name, std::vector<const xml_element*>& out) {
  if (name.empty() || e.name == name) out.push_back(&e);
  for (const xml_element& c : e.children) collect(c, name, out);
}

}  // namespace

std::optional<std::string> xml_element::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return v;
  return std::nullopt;
}

// Uses from_chars, which ignores the locale and skips no leading blanks. For 4mm it stops at the
// first m, short of the end, so nothing is returned.
std::optional<double> xml_element::number(std::string_view key) const {
  const std::optional<std::string> v = attribute(key);
  if (!v || v->empty()) return std::nullopt;
  double d = 0.0;
  const auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
  if (ec != std::errc() || p != v->data() + v->size()) return std::nullopt;
  return d;
}

std::string xml_element::all_text() const {
  // Text and children interleave in the document; the tests only need
  // every piece, so a child's text follows its parent's own.
  std::string out = text;
  for (const xml_element& c : children) out += c.all_text();
  return out;
}

xml_document read_xml(std::string_view text) { return reader(text).read(); }

// The pointers lead into the tree under root and hold only while that tree is neither changed nor
// destroyed.
std::vector<const xml_element*> elements(const xml_element& root, std::string_view name) {
  std::vector<const xml_element*> out;
  collect(root, name, out);
  return out;
}

// An element without an id never matches, even when id is empty. If several share an id, the first
// in document order is returned.
const xml_element* element_by_id(const xml_element& root, std::string_view id) {
  for (const xml_element* e : elements(root))
    if (e->attribute("id") == id) return e;
  return nullptr;
}

}  // namespace testing_support
