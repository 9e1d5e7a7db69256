#include "frontend/render/render.h"

namespace frontend {

rendered render(const report& r, output_format format) {
  return std::visit(
      [format](const auto& value) {
        switch (format) {
          case output_format::csv:
            return csv_report(value);
          case output_format::text:
            break;
        }
        return text_report(value);
      },
      r);
}

}  // namespace frontend
