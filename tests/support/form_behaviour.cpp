/*
 * Parses tab-separated records into a FormBehaviour and answers lookups in the result.
 * ReadFormBehaviour checks each record's name and field count against kFieldCounts before it
 * converts a field, so ReadControl and ReadSearch index their fields without bounds checks. Bad
 * input is not returned as an error: the helpers end in Malformed, which prints the reason and
 * aborts. ExpectedBehaviour keeps one parsed copy for the whole process.
 */
#include "form_behaviour.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace luntram::test {
namespace {

// Also takes the name or key that a lookup missed. The explicit precision is needed because a
// string_view need not end in a null character.
[[noreturn]] void Malformed(std::string_view line, const char* why) {
  std::fprintf(stderr, "form_behaviour.tsv: %s: %.*s\n", why, int(line.size()), line.data());
  std::abort();
}

// Keeps empty parts, so n separators give n + 1 parts and the result has at least one. Empty text
// gives one empty string, which is why callers may use front() unchecked.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

int Number(const std::string& field, std::string_view line) {
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check rejects trailing characters: "12x" parses as 12 but stops at the x. An empty
  // field fails through the error code.
  if (error != std::errc() || end != field.data() + field.size()) Malformed(line, "not a number");
  return value;
}

bool YesNo(const std::string& field, std::string_view line) {
  if (field != "yes" && field != "no") Malformed(line, "neither yes nor no");
  return field == "yes";
}

ExpectedControl ReadControl(const std::vector<std::string>& f, std::string_view line) {
  ExpectedControl c;
  c.name = f[1];
  c.role = f[2];
  c.parent = f[3];
  c.left = Number(f[4], line);
  c.top = Number(f[5], line);
  c.width = Number(f[6], line);
  c.height = Number(f[7], line);
  c.caption = f[8];
  // Without this guard an empty field would become a list of one empty item.
  if (!f[9].empty()) c.items = Split(f[9], '|');
  c.tab_order = Number(f[10], line);
  c.tab_place = f[11] == "-" ? -1 : Number(f[11], line);
  c.visible = YesNo(f[12], line);
  c.shipped_numbers = YesNo(f[13], line);
  c.right_to_left = YesNo(f[14], line);
  c.reader_role = f[15];
  c.reader_name = f[16];
  return c;
}

ExpectedSearch ReadSearch(const std::vector<std::string>& f, std::string_view line) {
  ExpectedSearch search{f[1], {}, f[3], f[4]};
  for (const std::string& step : Split(f[2], ' ')) {
    const std::size_t colon = step.find(':');
    // Cuts at the first colon: "250:a" is the key "a" at 250 ms, and "5::" is a colon at 5 ms. An
    // empty keys field fails here too, as it splits into one empty step.
    if (colon == std::string::npos || colon + 1 == step.size()) Malformed(line, "not a key");
    search.keys.push_back(
        {std::chrono::milliseconds(Number(step.substr(0, colon), line)), step.substr(colon + 1)});
  }
  return search;
}

// Fields of each record, its name included.
const std::map<std::string, std::size_t, std::less<>> kFieldCounts = {
    {"control", 17}, {"cell", 4},     {"extent", 4}, {"reveal", 3},
    {"text", 3},     {"announce", 3}, {"search", 5}, {"failure", 4}};

}  // namespace

const ExpectedControl& FormBehaviour::Control(std::string_view name) const {
  const auto found = std::find_if(controls.begin(), controls.end(),
                                  [name](const ExpectedControl& c) { return c.name == name; });
  // The reference returned below points into `controls`, so it holds only while that vector is
  // unchanged.
  if (found == controls.end()) Malformed(name, "no such control");
  return *found;
}

const std::string& FormBehaviour::Text(std::string_view key) const {
  const auto found = texts.find(std::string(key));
  if (found == texts.end()) Malformed(key, "no such text");
  return found->second;
}

std::vector<std::string> FormBehaviour::TabCycle() const {
  // Pointers are sorted instead of the controls, which leaves `controls` in file order.
  std::vector<const ExpectedControl*> stops;
  for (const ExpectedControl& c : controls) {
    if (c.tab_place >= 0) stops.push_back(&c);
  }
  std::sort(stops.begin(), stops.end(), [](const ExpectedControl* a, const ExpectedControl* b) {
    return a->tab_place < b->tab_place;
  });
  std::vector<std::string> names;
  for (const ExpectedControl* c : stops) names.push_back(c->name);
  return names;
}

FormBehaviour ReadFormBehaviour(std::string_view text) {
  FormBehaviour behaviour;
  for (const std::string& line : Split(text, '\n')) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    const auto count = kFieldCounts.find(f.front());
    if (count == kFieldCounts.end()) Malformed(line, "unknown record");
    if (f.size() != count->second) Malformed(line, "wrong number of fields");
    const std::string& kind = f.front();
    if (kind == "control") {
      behaviour.controls.push_back(ReadControl(f, line));
    } else if (kind == "cell") {
      const auto row = std::size_t(Number(f[1], line));
      const auto column = std::size_t(Number(f[2], line));
      if (column >= 4) Malformed(line, "no such column");
      // Cells may come in any row order, as the table only grows. If row 2 comes first, rows 0 and
      // 1 are created filled with zeros.
      if (behaviour.table.size() <= row) behaviour.table.resize(row + 1);
      behaviour.table[row][column] = Number(f[3], line);
    } else if (kind == "extent") {
      const Size size{Number(f[2], line), Number(f[3], line)};
      if (f[1] == "compact") {
        behaviour.compact = size;
      } else if (f[1] == "full") {
        behaviour.full = size;
      } else {
        Malformed(line, "neither compact nor full");
      }
    } else if (kind == "reveal") {
      behaviour.reveal[f[1]] = Number(f[2], line);
    } else if (kind == "text") {
      behaviour.texts[f[1]] = f[2];
    } else if (kind == "announce") {
      // A repeated number replaces the earlier text, as a repeated key does for `reveal` and
      // `text`.
      behaviour.announcements[Number(f[1], line)] = f[2];
    } else if (kind == "search") {
      behaviour.searches.push_back(ReadSearch(f, line));
    } else {
      // Only "failure" reaches this branch, since kFieldCounts has already turned away unknown
      // names. Its panel list needs at least one number: an empty one splits into an empty part,
      // which Number rejects.
      ExpectedFailure failure{f[1], f[2], {}};
      for (const std::string& panel : Split(f[3], ' '))
        failure.stale.push_back(Number(panel, line));
      behaviour.failures.push_back(std::move(failure));
    }
  }
  return behaviour;
}

const FormBehaviour& ExpectedBehaviour() {
  // Parsed on the first call, so a malformed record aborts there and not at program start.
  static const FormBehaviour behaviour = ReadFormBehaviour(FormBehaviourText());
  return behaviour;
}

}  // namespace luntram::test
