/*
 * Picks the renderer for whichever report the variant holds. std::visit recovers the concrete
 * type, and overload resolution on that type finds the function that writes it.
 */
#include "frontend/render/render.h"

#include <type_traits>

namespace frontend {

rendered render(const report& r, output_format format) {
  return std::visit(
      [format](const auto& value) {
        using kind = std::decay_t<decltype(value)>;
        // The list of profiles is text alone.
        if constexpr (std::is_same_v<kind, profiles_report>) {
          return text_report(value);
        } else {
          switch (format) {
            case output_format::csv:
              return csv_report(value);
            case output_format::svg:
              // if constexpr drops this call for types with no svg_report overload, which would
              // not compile; they break out to the table below.
              if constexpr (std::is_same_v<kind, fit_report>) return svg_report(value);
              break;
            case output_format::html:
              if constexpr (std::is_same_v<kind, chart_report>) return html_report(value);
              break;
            case output_format::json:
              return json_report(value);
            case output_format::text:
              break;
          }
          return text_report(value);
        }
      },
      r);
}

}  // namespace frontend
