// Comma-separated values as the program writes them.
#ifndef TOOTHSET_FRONTEND_RENDER_CSV_H_
#define TOOTHSET_FRONTEND_RENDER_CSV_H_

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

/// `field` as a CSV field: in double quotes, its own quotes doubled, when it
/// holds a comma, a quote, a blank, a CR or an LF; as it is otherwise.
std::string csv_field(std::string_view field);

/// The fields joined by commas, each as csv_field gives it, and a line end.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace frontend

#endif  // TOOTHSET_FRONTEND_RENDER_CSV_H_
