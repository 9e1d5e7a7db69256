// Headless Chromium and poppler's tools for the tests that look at what a
// person sees: a picture or a page rendered to pixels, a page printed to
// PDF.
#ifndef TOOTHSET_TESTS_BROWSER_H_
#define TOOTHSET_TESTS_BROWSER_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// What one run of a tool left behind.
struct tool_run {
  int status = -1;     ///< its exit status; 128 + signal when killed
  std::string output;  ///< its standard output and error together
};

/// Runs `argv` (argv[0] searched on PATH) in a process group of its own,
/// with standard input from /dev/null, and waits for it; after `seconds`
/// the group is killed and the status is 128 + SIGKILL.
tool_run run_tool(const std::vector<std::string>& argv, int seconds = 90);

/// The full path of the executable `name` on PATH; empty when there is
/// none.
std::string on_path(std::string_view name);

/// The Chromium to run: $TOOTHSET_CHROMIUM when set, else the first of
/// chromium, chromium-browser, google-chrome on PATH; empty when none.
std::string chromium_path();

/// Why the browser tests cannot run here ("no chromium on PATH (set
/// TOOTHSET_CHROMIUM)", "no pdftoppm on PATH (poppler-utils)"); empty when
/// Chromium and poppler's tools are all there.
std::string browser_missing();

/// Chromium's command line with the flags every run here takes: no GPU,
/// no network of its own, the profile directory `profile` that nothing
/// else uses (--no-sandbox only as root).
std::vector<std::string> chromium_command(const std::string& profile);

/// Renders the file `input` (SVG or HTML) in a window of `width` x
/// `height` CSS px to the PNG `png`, `scale` device pixels a CSS px, in
/// headless Chromium with a fresh profile (--no-sandbox only as root).
/// Empty when the PNG was written; else what went wrong, with Chromium's
/// output.
std::string screenshot(const std::string& input, const std::string& png, int width, int height,
                       double scale = 1.0);

/// Prints the HTML file `html` to the PDF `pdf` as Chromium prints it,
/// without its header and footer lines; the page's own @page rule sets the
/// paper. Empty when the PDF was written; else what went wrong.
std::string print_to_pdf(const std::string& html, const std::string& pdf);

/// What pdfinfo says of a PDF.
struct pdf_info {
  int pages = 0;
  double width_pt = 0.0, height_pt = 0.0;  ///< the first page's size
  std::string error;                       ///< empty when read
};
pdf_info read_pdf_info(const std::string& pdf);

/// An image, rows from the top, three bytes a pixel.
struct rgb_image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  /// The pixel at column x, row y (both in range).
  std::array<int, 3> at(int x, int y) const;
};

/// Page `page` (from 1) of `pdf` at `dpi`, through pdftoppm's binary PPM;
/// nothing when it fails, with the reason in `error`.
std::optional<rgb_image> pdf_page_image(const std::string& pdf, int page, int dpi,
                                        std::string& error);

/// A binary PPM (P6, maxval 255) read from its bytes; nothing when it is
/// none.
std::optional<rgb_image> read_ppm(std::string_view bytes);

/// The width and height in a PNG's header; nothing when `bytes` do not
/// begin as a PNG does.
std::optional<std::array<int, 2>> png_size(std::string_view bytes);

}  // namespace testing_support

#endif  // TOOTHSET_TESTS_BROWSER_H_
