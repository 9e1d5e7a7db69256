// The reports as CSV: a heading line, then one line per row, every number
// with all its digits.
#include "frontend/core/lathe/written_train.h"
#include "frontend/render/check_text.h"
#include "frontend/render/csv.h"
#include "frontend/render/dial_text.h"
#include "frontend/render/render.h"
#include "frontend/render/train_text.h"
#include "frontend/render/turn_text.h"
#include "util/text.h"

namespace frontend {
namespace {

// The placement's columns: the idlers, the layout, the studs, the room.
const std::vector<std::string> kPlacedHeading = {"idler", "layout", "studs", "room_mm"};

// The idlers as they stand from the axle, blanks between: "65", "50 45".
std::string idlers_text(const train_arrangement& a) { return teeth_text(idler_teeth(a)); }

// Appends exactly as many fields as kPlacedHeading has names, in the same order, whether or not
// there is a layout. A column added to one must be added to the other, or the later fields shift
// under the wrong headings.
void placed_fields(const std::optional<train_layout>& l, std::vector<std::string>& fields) {
  if (!l) {
    fields.insert(fields.end(), kPlacedHeading.size(), "");
    return;
  }
  fields.push_back(idlers_text(l->arrangement));
  fields.push_back(layout_name(l->arrangement));
  fields.push_back(studs_text(*l));
  fields.push_back(full_number(l->room_mm));
}

}  // namespace

rendered csv_report(const find_report& r) {
  rendered out;
  std::vector<std::string> heading = {"rank",  "pairs", "drivers", "driven",
                                      "train", "ratio", "pitch",   "error_percent"};
  // Position 5 is just after "train", and the rows below insert their levers at the same place. It
  // counts from the front, so the columns appended later do not move it.
  if (r.box) heading.insert(heading.begin() + 5, "box");
  // The optional columns are appended in the order placement, dial, turns, and each row has to
  // append its fields in that order too.
  if (r.placed) heading.insert(heading.end(), kPlacedHeading.begin(), kPlacedHeading.end());
  if (r.dial) heading.push_back("dial");
  if (r.hand) heading.push_back("turns");
  out.out = csv_line(heading);
  for (const find_row& row : r.rows) {
    const train& t = row.value;
    // As it goes on the lathe, where it does.
    std::vector<std::string> fields = {std::to_string(row.rank),
                                       std::to_string(t.drivers.size()),
                                       teeth_text(t.drivers),
                                       teeth_text(t.driven),
                                       placed_train_text(t, row.layout),
                                       full_number(t.ratio),
                                       row.pitch_cut ? full_number(*row.pitch_cut) : "",
                                       csv_error(t)};
    // With a gearbox the train field is overwritten by the box's own wording, then the levers go
    // in after it, so "ratio" and what follows move one place right.
    if (row.box) {
      fields[4] = row.box->train;
      fields.insert(fields.begin() + 5, row.box->levers);
    }
    if (r.placed) placed_fields(row.layout, fields);
    // The column is there for the whole report, so a row without a dial verdict still adds a blank
    // field.
    if (r.dial) fields.push_back(row.dial ? dial_cell(*row.dial) : "");
    if (r.hand) fields.push_back(row.turn ? turn_cell(*row.turn, r.hand->left) : "");
    out.out += csv_line(fields);
  }
  // r.accuracy is read without a test, so none_within may be set only where an accuracy was given.
  // This note and the two after it assign rather than append: where several apply, the last one
  // replaces the others.
  if (r.none_within)
    out.notes = util::message_line("no train is within " + short_number(*r.accuracy, 6) +
                                   " %; the nearest is shown");
  if (r.far_without_accuracy)
    out.notes =
        util::message_line("no accuracy was given (-a PERCENT): the nearest trains, the best " +
                           short_number(*r.far_without_accuracy, 4) + " % off");
  // The notes are kept apart from out.out, so the CSV text holds only the heading and rows.
  if (const std::optional<misfit_train>& m = r.nearest_misfit)
    out.notes = util::message_line("none of the " + trains_of(r.setting.max_pairs, false) +
                                   " fits this lathe; the best of them, " +
                                   arrangement_text(m->layout.arrangement) +
                                   ", does not: " + misfit_text(*m));
  // The gears left out go before what came of the rest.
  if (const std::string bore = bore_text(r.setting); !bore.empty())
    out.notes = util::message_line(bore) + out.notes;
  return out;
}

// Works as the find report does, but a row may have no train picked, and its fields are then left
// blank rather than the row being dropped.
rendered csv_report(const chart_report& r) {
  rendered out;
  std::vector<std::string> heading = {"series",   "thread",        "pitch", "pairs",
                                      "drivers",  "driven",        "train", "ratio",
                                      "achieved", "error_percent", "within"};
  if (r.box) heading.insert(heading.begin() + 7, "box");
  if (r.placed) heading.insert(heading.end(), kPlacedHeading.begin(), kPlacedHeading.end());
  if (r.dial) heading.push_back("dial");
  if (r.hand) heading.push_back("turns");
  out.out = csv_line(heading);
  for (const chart_row& row : r.rows) {
    std::vector<std::string> fields = {row.series, row.thread, compact_pitch(row.value)};
    // Pitch is already in the fields, so a pick adds the seven from "pairs" to "error_percent",
    // the box column not yet counted.
    if (const auto& p = row.pick) {
      fields.insert(fields.end(),
                    {std::to_string(p->drivers.size()), teeth_text(p->drivers),
                     teeth_text(p->driven), placed_train_text(*p, row.layout),
                     full_number(p->ratio), full_number(row.pitch_cut), csv_error(*p)});
    } else {
      // Seven blanks match the seven fields of the branch above, which keeps "within" and the
      // later columns in place.
      fields.insert(fields.end(), 7, "");
    }
    // Tested on the report, not the row: a row without a box still gets a blank levers field at
    // position 7, after "train" at 6.
    if (r.box) {
      if (row.box) fields[6] = row.box->train;
      fields.insert(fields.begin() + 7, row.box ? row.box->levers : "");
    }
    // Has to follow the box insertion and come before the placement, as the heading has "within"
    // between the error and the optional columns.
    fields.push_back(row.within ? "yes" : "no");
    if (r.placed) placed_fields(row.layout, fields);
    if (r.dial) fields.push_back(row.dial ? dial_cell(*row.dial) : "");
    // The hand is taken from the row here, since one chart may hold threads of either hand, where
    // the find report has one hand for all its rows.
    if (r.hand) fields.push_back(row.turn ? turn_cell(*row.turn, row.left) : "");
    out.out += csv_line(fields);
  }
  return out;
}

}  // namespace frontend
