// What a machinist sees of a train's picture, as a real browser shows and
// prints it. Skipped where Chromium or poppler's tools are missing.
//
// The README's pictures are made here from the README's own commands and
// written to doc/ (doc/train-picture.png, doc/chart-page.png) whenever
// they come out otherwise than the ones there, so that they show what the
// program draws now.
#include "tests/browser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/render/train_svg.h"
#include "tests/layout_fixture.h"
#include "tests/program_runner.h"
#include "tests/xml_check.h"

namespace testing_support {
namespace {

#define SKIP_WITHOUT_BROWSER()                               \
  do {                                                       \
    if (std::string why = browser_missing(); !why.empty()) { \
      GTEST_SKIP() << why;                                   \
    }                                                        \
  } while (false)

frontend::train_svg_options mini_lathe_titles() {
  frontend::train_svg_options o;
  o.train = "20:50-40:60";
  o.ratio = "ratio 1:3.75";
  o.pitch = "cuts 0.4 mm on the 1.5 mm leadscrew";
  return o;
}

struct view_box {
  double x = 0, y = 0, width = 0, height = 0;
  double scale = 1.0;  // mm on paper a unit of the box, from the picture's width
};

view_box box_of(const std::string& svg) {
  const xml_document doc = read_xml(svg);
  view_box b;
  if (!doc.root) return b;
  std::istringstream in(doc.root->attribute("viewBox").value_or(""));
  in >> b.x >> b.y >> b.width >> b.height;
  const std::string width = doc.root->attribute("width").value_or("");
  if (b.width > 0 && width.size() > 2 && width.substr(width.size() - 2) == "mm")
    b.scale = std::stod(width) / b.width;
  return b;
}

std::array<int, 3> rgb_of(std::string_view hex) {
  auto byte = [&](std::size_t at) {
    return std::stoi(std::string(hex.substr(at, 2)), nullptr, 16);
  };
  return {byte(1), byte(3), byte(5)};
}

bool near_colour(std::array<int, 3> a, std::array<int, 3> b, int within) {
  const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return dr * dr + dg * dg + db * db <= within * within;
}

bool red(std::array<int, 3> c) { return c[0] > 170 && c[1] < 90 && c[2] < 90; }

// The pixels of `image` within the ring from r0 to r1 mm about the
// layout's point `at`, the picture printed at its scale at `dpi` from the
// page's corner.
template <typename F>
int count_in_ring(const rgb_image& image, const view_box& b, int dpi, frontend::point at, double r0,
                  double r1, F wanted) {
  const double px_per_mm = dpi / 25.4 * b.scale;
  const double cx = (at.x - b.x) * px_per_mm, cy = (-at.y - b.y) * px_per_mm;
  int n = 0;
  for (int y = std::max(0, static_cast<int>(cy - r1 * px_per_mm));
       y < std::min(image.height, static_cast<int>(cy + r1 * px_per_mm) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r1 * px_per_mm));
         x < std::min(image.width, static_cast<int>(cx + r1 * px_per_mm) + 1); ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / px_per_mm;
      if (r >= r0 && r <= r1 && wanted(image.at(x, y))) ++n;
    }
  return n;
}

frontend::point centre_of(const named_layout& n, frontend::shaft_id s) {
  switch (s) {
    case frontend::shaft_id::axle:
      return {0.0, n.profile.centres_mm};
    case frontend::shaft_id::stud1:
      return n.layout.studs.at(0);
    case frontend::shaft_id::stud2:
      return n.layout.studs.at(1);
    case frontend::shaft_id::leadscrew:
      return {};
  }
  return {};
}

class BrowserPrint : public ::testing::TestWithParam<named_layout> {};

// The picture inside an HTML page, printed to a PDF of the picture's own
// size and turned into pixels: each gear's outline in its plane's colour
// at the place and size the layout gives it (which holds only if the
// picture is drawn to scale and the right way up), and red exactly where
// a check failed.
TEST_P(BrowserPrint, EachGearInkedInItsPlaneColourAndFaultsInRed) {
  SKIP_WITHOUT_BROWSER();
  const named_layout& n = GetParam();
  frontend::train_svg_options o = mini_lathe_titles();
  o.standalone = false;
  const std::string svg = frontend::train_svg(n.profile, n.layout, o);
  const view_box b = box_of(svg);
  ASSERT_GT(b.width, 0.0);
  // On one page, shrunk to fit where it must: a unit of the box b.scale mm.
  EXPECT_LE(b.width * b.scale, frontend::kPagePictureWidthMm + 0.01);
  EXPECT_LE(b.height * b.scale, frontend::kPagePictureHeightMm + 0.01);
  const double page_w = std::ceil(b.width * b.scale) + 2.0,
               page_h = std::ceil(b.height * b.scale) + 2.0;
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>@page{size:" << page_w
       << "mm " << page_h << "mm;margin:0}html,body{margin:0}svg{display:block}</style></head>"
       << "<body>" << svg << "</body></html>\n";
  temp_dir dir;
  dir.write("page.html", page.str());
  ASSERT_EQ(print_to_pdf(dir.file("page.html"), dir.file("page.pdf")), "");
  const pdf_info info = read_pdf_info(dir.file("page.pdf"));
  ASSERT_EQ(info.error, "");
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.width_pt, page_w * 72.0 / 25.4, 1.0);
  constexpr int kDpi = 100;
  std::string error;
  const std::optional<rgb_image> image = pdf_page_image(dir.file("page.pdf"), 1, kDpi, error);
  ASSERT_TRUE(image) << error;

  for (const frontend::mounted_gear& g : n.layout.gears) {
    SCOPED_TRACE(std::string("gear ") + g.position);
    // A gear a failing check names is outlined in red instead.
    const bool faulty = !n.layout.fits && g.position == 'B';
    const std::array<int, 3> colour =
        faulty ? rgb_of(frontend::kFaultColour) : rgb_of(frontend::plane_colour(g.plane));
    const double root = g.pitch_radius_mm - 1.25 * (g.tip_radius_mm - g.pitch_radius_mm);
    const frontend::point at = centre_of(n, g.shaft);
    // Ink along the teeth: at least a pixel of outline for each 0.3 mm of
    // the tip circle on paper (the outline is longer still).
    const double slack = 0.3 / b.scale;
    const int inked =
        count_in_ring(*image, b, kDpi, at, root - slack, g.tip_radius_mm + slack,
                      [&](std::array<int, 3> c) { return near_colour(c, colour, 90); });
    EXPECT_GT(inked, 2.0 * 3.14159 * g.tip_radius_mm * b.scale / 0.3);
    // No red on the teeth of a train that fits.
    const int red_here =
        count_in_ring(*image, b, kDpi, at, root - slack, g.tip_radius_mm + slack, red);
    if (n.layout.fits) {
      EXPECT_EQ(red_here, 0);
    }
  }
  int red_pixels = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) red_pixels += red(image->at(x, y));
  if (n.layout.fits) {
    EXPECT_EQ(red_pixels, 0);
  } else {
    // The fault list under the drawing is red too.
    int listed = 0;
    const int top = static_cast<int>((b.height - 14.0) * b.scale * kDpi / 25.4);
    for (int y = top; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) listed += red(image->at(x, y));
    EXPECT_GT(listed, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(Browser, BrowserPrint,
                         ::testing::Values(two_pairs(), three_pairs(), failing_two_pairs()),
                         [](const auto& test) { return test.param.name; });

// Writes the bytes of `made` to doc/`name` in the source tree unless they
// are there already.
void keep_in_doc(const std::string& made, const std::string& name) {
  const std::string path = TOOTHSET_SOURCE_DIR "/doc/" + name;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream there;
  there << in.rdbuf();
  if (there.str() == made) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << made;
  EXPECT_TRUE(out.flush()) << "cannot write " << path;
}

// The standalone picture `svg` in a browser window of its size in CSS px,
// twice as many device pixels: the screenshot is the picture's size. The
// PNG's bytes; empty when the screenshot failed.
std::string screenshot_of(const std::string& svg) {
  const view_box b = box_of(svg);
  const int width = static_cast<int>(std::ceil(b.width * b.scale * 96.0 / 25.4));
  const int height = static_cast<int>(std::ceil(b.height * b.scale * 96.0 / 25.4));
  temp_dir dir;
  dir.write("train.svg", svg);
  EXPECT_EQ(screenshot(dir.file("train.svg"), dir.file("train.png"), width, height, 2.0), "");
  const std::string png = dir.read("train.png");
  const std::optional<std::array<int, 2>> size = png_size(png);
  EXPECT_TRUE(size);
  if (!size) return "";
  EXPECT_EQ((*size)[0], 2 * width);
  EXPECT_EQ((*size)[1], 2 * height);
  return png;
}

TEST(Browser, ScreenshotOfTheMiniLathePicture) {
  SKIP_WITHOUT_BROWSER();
  const named_layout n = two_pairs();
  EXPECT_NE(screenshot_of(frontend::train_svg(n.profile, n.layout, mini_lathe_titles())), "");
}

// The README's picture of a train: the bench lathe's 68:60-30:72 as the
// README's `draw` draws it, on the bundled gear list.
TEST(Browser, TheReadmesPictureOfATrainIsTheBenchLathesAsDrawn) {
  SKIP_WITHOUT_BROWSER();
  temp_dir dir;
  for (const char* name : {"TOOTHSET.DAT", "profiles/bench-lathe.profile"})
    std::filesystem::copy_file(TOOTHSET_SOURCE_DIR "/examples/" + std::string(name),
                               dir.file(std::filesystem::path(name).filename().string()));
  const run_result drawn = run_toothset_with(
      dir,
      {"draw", "--profile", "bench-lathe.profile", "-t", "1.5mm", "68:60-30:72", "-o", "train.svg"},
      "");
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  const std::string png = screenshot_of(dir.read("train.svg"));
  ASSERT_NE(png, "");
  keep_in_doc(png, "train-picture.png");
}

// Ink on a page: pixels clearly darker than the paper.
int inked_pixels(const rgb_image& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::array<int, 3> c = image.at(x, y);
      n += c[0] + c[1] + c[2] < 3 * 160;
    }
  return n;
}

// A large 3-pair train with the whole band of its reach, drawn by `draw`
// and printed as a browser prints the file, on Letter (its default) and on
// A4: one page, inked. (Its size within the page's margins is held in
// tests/train_svg_test.cc.)
TEST(Browser, ALargeTrainsPicturePrintsOnOnePage) {
  SKIP_WITHOUT_BROWSER();
  temp_dir dir;
  std::filesystem::copy_file(TOOTHSET_SOURCE_DIR "/examples/TOOTHSET.DAT",
                             dir.file("TOOTHSET.DAT"));
  const run_result drawn = run_toothset_with(
      dir, {"draw", "--profile", "bench-lathe", "30:90-100:80-75:70", "-o", "train.svg"}, "");
  ASSERT_EQ(drawn.status, 0) << drawn.errors;
  const std::string img = "<body><img src=\"train.svg\"></body></html>\n";
  dir.write("letter.html", "<!DOCTYPE html><html><head></head>" + img);
  dir.write("a4.html",
            "<!DOCTYPE html><html><head><style>@page { size: A4; }</style></head>" + img);
  for (const char* page : {"letter.html", "a4.html"}) {
    SCOPED_TRACE(page);
    const std::string pdf = dir.file(std::string(page) + ".pdf");
    ASSERT_EQ(print_to_pdf(dir.file(page), pdf), "");
    const pdf_info info = read_pdf_info(pdf);
    ASSERT_EQ(info.error, "");
    EXPECT_EQ(info.pages, 1);
    std::string error;
    const std::optional<rgb_image> image = pdf_page_image(pdf, 1, 50, error);
    ASSERT_TRUE(image) << error;
    EXPECT_GT(inked_pixels(*image), image->width * image->height / 100);
  }
}

// The bundled mini lathe's chart page, printed as Chromium prints it on
// Letter (its default) and on A4: a few pages, each of the paper's size and
// each with its tables on it, none left blank. The first page on A4 is the
// README's picture of a chart.
TEST(Browser, TheMiniLatheChartPrintsOnLetterAndA4) {
  SKIP_WITHOUT_BROWSER();
  temp_dir dir;
  std::ifstream in(TOOTHSET_SOURCE_DIR "/examples/mini-lathe.gears", std::ios::binary);
  std::ostringstream gears;
  gears << in.rdbuf();
  dir.write("TOOTHSET.DAT", gears.str());
  const run_result made =
      run_toothset_with(dir, {"chart", "--fit", "--html", "-o", "chart.html"}, "");
  ASSERT_EQ(made.status, 0) << made.errors;
  // The day it was made set to one day, so that the picture changes only
  // when the page does.
  std::string page = dir.read("chart.html");
  const std::string made_on = "<dt>made</dt><dd>";
  const std::size_t date = page.find(made_on);
  ASSERT_NE(date, std::string::npos);
  page.replace(date + made_on.size(), 10, "2026-12-25");
  dir.write("chart.html", page);
  // The same page on A4: the paper's size added as a printer's dialogue
  // would choose it.
  std::string a4 = page;
  a4.insert(a4.find("</head>"), "<style>@page { size: A4; }</style>\n");
  dir.write("chart-a4.html", a4);
  struct paper {
    const char* html;
    double width_pt, height_pt;
  };
  for (const paper& p : {paper{"chart.html", 612.0, 792.0}, paper{"chart-a4.html", 595.3, 841.9}}) {
    SCOPED_TRACE(p.html);
    const std::string pdf = dir.file(std::string(p.html) + ".pdf");
    ASSERT_EQ(print_to_pdf(dir.file(p.html), pdf), "");
    const pdf_info info = read_pdf_info(pdf);
    ASSERT_EQ(info.error, "");
    EXPECT_NEAR(info.width_pt, p.width_pt, 1.0);
    EXPECT_NEAR(info.height_pt, p.height_pt, 1.0);
    // 23 lines of metric-coarse and 20 of unc, about eight to a page.
    EXPECT_GE(info.pages, 3);
    EXPECT_LE(info.pages, 6);
    for (int n = 1; n <= info.pages; ++n) {
      std::string error;
      const std::optional<rgb_image> image = pdf_page_image(pdf, n, 50, error);
      ASSERT_TRUE(image) << error;
      // A page of text and pictures inks a few percent of the paper.
      EXPECT_GT(inked_pixels(*image), image->width * image->height / 100) << "page " << n;
    }
  }
  const std::string prefix = dir.file("first");
  const tool_run r = run_tool({"pdftoppm", "-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile",
                               dir.file("chart-a4.html.pdf"), prefix});
  ASSERT_EQ(r.status, 0) << r.output;
  keep_in_doc(dir.read("first.png"), "chart-page.png");
}

TEST(Browser, ReadsBinaryPpmAndPngHeaders) {
  const std::string ppm =
      std::string("P6\n# made here\n2 1\n255\n") + std::string("\x01\x02\x03\xff\x00\x7f", 6);
  const std::optional<rgb_image> image = read_ppm(ppm);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->at(1, 0), (std::array<int, 3>{255, 0, 127}));
  EXPECT_FALSE(read_ppm(ppm.substr(0, ppm.size() - 1)));
  EXPECT_FALSE(read_ppm("P3\n1 1\n255\n0 0 0\n"));
  const std::string png =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x03\x20\0\0\x01\xf4", 24);
  EXPECT_EQ(png_size(png), (std::array<int, 2>{800, 500}));
  EXPECT_FALSE(png_size("GIF89a......................"));
}

}  // namespace
}  // namespace testing_support
