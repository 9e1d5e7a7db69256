/*
 * Runs outside programs as child processes and turns what they leave behind into values that a
 * test can compare. Every tool goes through run_tool, which yields a status and the captured
 * output; screenshot and print_to_pdf build on chromium_command and let finished judge the result,
 * while pdf_page_image passes pdftoppm's file through file_bytes to read_ppm. Failures come back
 * as text or an empty optional, not as exceptions of this code's own. The functions share no state
 * beyond the environment, and browser_missing is the one to ask first, since chromium_command
 * would otherwise start with an empty program name.
 */
#include "tests/browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/program_runner.h"

extern char** environ;

namespace testing_support {
namespace {

// A file that cannot be opened gives an empty string, which read_ppm then rejects for want of its
// "P6".
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The monotonic clock keeps run_tool's deadline where it is when the system's time of day is set.
double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string file_url(const std::string& path) {
  std::string url = "file://";
  if (path.empty() || path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) url += std::string(cwd) + "/";
  }
  return url + path;
}

// Exit status 0 is not enough: the output file must also exist and hold at least one byte.
std::string finished(const tool_run& run, const std::string& out, std::string_view what) {
  struct stat st;
  if (run.status == 0 && stat(out.c_str(), &st) == 0 && st.st_size > 0) return {};
  return std::string(what) + " failed (status " + std::to_string(run.status) + "): " + run.output;
}

}  // namespace

std::vector<std::string> chromium_command(const std::string& profile) {
  std::vector<std::string> argv = {chromium_path(),
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--hide-scrollbars",
                                   "--user-data-dir=" + profile};
  // Chromium refuses to run as root inside its sandbox.
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  return argv;
}

// The child writes to a pipe that is read until its end or the deadline, and only then is the
// child reaped. A tool that could not be started keeps the status -1.
tool_run run_tool(const std::vector<std::string>& argv, int seconds) {
  tool_run result;
  int out[2];
  // Both ends close at the child's exec; the copies that dup2 makes at 1 and 2 do not inherit the
  // flag and stay open.
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own, so that a browser's helpers go with it when it is
  // killed.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 stands for the child's own pid, which is why kill(-pid) below reaches the whole group.
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent's copy of the write end has to go, or read would never report the end of the output
  // and each run would last until its deadline.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    result.output = "cannot start " + argv[0];
    return result;
  }
  const double deadline = now_seconds() + seconds;
  bool killed = false;
  while (true) {
    const double left = deadline - now_seconds();
    if (left <= 0.0) {
      kill(-pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p = {out[0], POLLIN, 0};
    // The cast drops the fraction, so 0.0004 s left would be a wait of 0 ms and a busy loop;
    // adding 1 makes it 1 ms.
    const int ready = poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
    if (ready < 0 && errno == EINTR) continue;
    // A timeout goes back to the top, where the deadline check ends the loop.
    if (ready <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    // The end comes only when every holder of the write end has closed it, helpers that inherited
    // it included.
    if (n <= 0) break;
    result.output.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Helpers the tool left running in its group go too.
  kill(-pid, SIGKILL);
  // An exit code of 3 stays 3; death by SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (killed) result.output += "\n(killed after " + std::to_string(seconds) + " s)";
  return result;
}

std::string on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t cut = dirs.find(':');
    const std::string dir(dirs.substr(0, cut));
    // An empty entry, as in "/usr/bin::/bin", means the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + std::string(name);
    struct stat st;
    // Directories pass the X_OK test too, so the regular file test is needed to keep them out.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (cut == std::string_view::npos) return {};
    dirs.remove_prefix(cut + 1);
  }
}

std::string chromium_path() {
  // A value that is set is taken as it stands, without a look at the disk; an empty one counts as
  // unset.
  if (const char* set = std::getenv("TOOTHSET_CHROMIUM"); set && *set) return set;
  for (std::string_view name : {"chromium", "chromium-browser", "google-chrome"})
    if (std::string p = on_path(name); !p.empty()) return p;
  return {};
}

std::string browser_missing() {
  if (chromium_path().empty())
    return "no chromium on PATH (install the chromium package or set TOOTHSET_CHROMIUM)";
  for (std::string_view tool : {"pdftoppm", "pdfinfo"})
    if (on_path(tool).empty()) return "no " + std::string(tool) + " on PATH (poppler-utils)";
  return {};
}

std::string screenshot(const std::string& input, const std::string& png, int width, int height,
                       double scale) {
  // Must outlive the run, because Chromium's command line names its path.
  temp_dir profile;
  std::vector<std::string> argv = chromium_command(profile.path());
  std::ostringstream factor;
  factor << scale;
  argv.push_back("--force-device-scale-factor=" + factor.str());
  argv.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
  argv.push_back("--screenshot=" + png);
  argv.push_back(file_url(input));
  return finished(run_tool(argv), png, "chromium --screenshot");
}

std::string print_to_pdf(const std::string& html, const std::string& pdf) {
  temp_dir profile;
  std::vector<std::string> argv = chromium_command(profile.path());
  argv.push_back("--no-pdf-header-footer");
  argv.push_back("--print-to-pdf=" + pdf);
  argv.push_back(file_url(html));
  return finished(run_tool(argv), pdf, "chromium --print-to-pdf");
}

pdf_info read_pdf_info(const std::string& pdf) {
  pdf_info info;
  const tool_run run = run_tool({"pdfinfo", pdf});
  if (run.status != 0) {
    info.error = "pdfinfo failed: " + run.output;
    return info;
  }
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Pages:", 0) == 0) info.pages = std::atoi(line.c_str() + 6);
    // From "Page size: 612 x 792 pts", the stream takes 612, the word "x" and 792.
    if (line.rfind("Page size:", 0) == 0) {
      std::istringstream size(line.substr(10));
      std::string by;
      size >> info.width_pt >> by >> info.height_pt;
    }
  }
  if (info.pages == 0) info.error = "pdfinfo gave no page count: " + run.output;
  return info;
}

std::array<int, 3> rgb_image::at(int x, int y) const {
  // In an image 2 wide, pixel (1, 0) starts at (0 * 2 + 1) * 3 = 3. Nothing checks the range here.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::optional<rgb_image> read_ppm(std::string_view bytes) {
  // "P6", then width, height and maxval, each after white space (and
  // perhaps comments), then one white space byte and the pixels.
  std::size_t i = 2;
  if (bytes.substr(0, 2) != "P6") return std::nullopt;
  long fields[3] = {0, 0, 0};
  for (long& f : fields) {
    while (i < bytes.size() &&
           (std::isspace(static_cast<unsigned char>(bytes[i])) || bytes[i] == '#')) {
      if (bytes[i] == '#')
        while (i < bytes.size() && bytes[i] != '\n') ++i;
      else
        ++i;
    }
    if (i >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i])))
      return std::nullopt;
    // No more digits are taken once the field reaches 100000, so a long run of them cannot
    // overflow it.
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])) && f < 100000)
      f = f * 10 + (bytes[i++] - '0');
  }
  // Exactly one byte is skipped, as the first pixel byte may itself have the value of white space.
  ++i;
  if (fields[2] != 255 || fields[0] <= 0 || fields[1] <= 0) return std::nullopt;
  rgb_image image;
  image.width = static_cast<int>(fields[0]);
  image.height = static_cast<int>(fields[1]);
  const std::size_t size =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
  // Pixel data cut short is refused; bytes beyond the last pixel are ignored.
  if (bytes.size() < i + size) return std::nullopt;
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                   bytes.begin() + static_cast<std::ptrdiff_t>(i + size));
  return image;
}

std::optional<rgb_image> pdf_page_image(const std::string& pdf, int page, int dpi,
                                        std::string& error) {
  temp_dir dir;
  const std::string base = dir.file("page");
  const std::string n = std::to_string(page);
  // The page is both first and last, and -singlefile keeps the page number out of the file name,
  // so the result is base + ".ppm".
  const tool_run run =
      run_tool({"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", pdf, base});
  if (run.status != 0) {
    error = "pdftoppm failed: " + run.output;
    return std::nullopt;
  }
  std::optional<rgb_image> image = read_ppm(file_bytes(base + ".ppm"));
  if (!image) error = "pdftoppm wrote no binary PPM";
  return image;
}

std::optional<std::array<int, 2>> png_size(std::string_view bytes) {
  // The signature, then the IHDR chunk: length, type, width, height.
  if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
      bytes.substr(12, 4) != "IHDR")
    return std::nullopt;
  // Most significant byte first: 00 00 03 20 gives 3 * 256 + 32 = 800. The cast keeps bytes above
  // 127 from counting as negative.
  auto be32 = [&](std::size_t at) {
    int v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v * 256 + static_cast<unsigned char>(bytes[at + k]);
    return v;
  };
  return std::array<int, 2>{be32(16), be32(20)};
}

}  // namespace testing_support
