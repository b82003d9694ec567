// Writes what the page's tests expect as one JSON file: the controls, the
// Tab cycle, the result table, the window's extents and the fixed texts as
// form/ holds them, the worked ladders of the core's tests, and the
// searches and failures of the written-out form behaviour. The build runs it
// (under node), so the Python tests read values, never C++ source.
//
// Usage: form_behaviour_json <output file>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "form_behaviour.h"
#include "luntram/announcements.h"
#include "luntram/application_text.h"
#include "luntram/form_description.h"
#include "luntram/reader_names.h"
#include "luntram/result_table.h"
#include "worked_ladders.h"

namespace {

namespace form = luntram::form;

std::string Quoted(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xD0 would be negative, pass the test for control
    // bytes and index kHexDigits out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

// A JSON array of `items`, each written by `write`.
template <class Items, class Write>
std::string Array(const Items& items, Write&& write) {
  std::string out = "[";
  for (const auto& item : items) {
    // A length above 1 means that an item already follows the bracket. This relies on `write`
    // never returning an empty string; even an empty text comes back from Quoted as two quotes. No
    // items give [].
    if (out.size() > 1) out += ", ";
    out += write(item);
  }
  return out + ']';
}

std::string Boolean(bool value) { return value ? "true" : "false"; }

// The bounds are written as bare numbers and the texts through Quoted. The reader name is worked
// out by form::ReaderName from the whole control, not read from a field.
std::string ControlRecord(const form::Control& c) {
  const form::Bounds& b = c.bounds;
  return "{\"name\": " + Quoted(c.name) + ", \"parent\": " + Quoted(c.parent) +
         ", \"left\": " + std::to_string(b.left) + ", \"top\": " + std::to_string(b.top) +
         ", \"width\": " + std::to_string(b.width) + ", \"height\": " + std::to_string(b.height) +
         ", \"visible\": " + Boolean(c.visible) + ", \"caption\": " + Quoted(c.caption) +
         ", \"items\": " + Array(c.items, Quoted) +
         ", \"readerName\": " + Quoted(form::ReaderName(c)) + "}";
}

// Each row becomes [entry, lot, profit]; the order matters, as the values carry no names.
std::string Ladder(const luntram::test::LadderTable& ladder) {
  return Array(ladder, [](const luntram::test::LadderRow& row) {
    return "[" + Quoted(row.entry) + ", " + Quoted(row.lot) + ", " + Quoted(row.profit) + "]";
  });
}

// Written as [width, height]. The extent must hold a value, since it is read without a check.
std::string Size(const std::optional<form::Bounds>& extent) {
  return "[" + std::to_string(extent->width) + ", " + std::to_string(extent->height) + "]";
}

std::string Behaviour() {
  const auto& written = luntram::test::ExpectedBehaviour();
  std::string out = "{\n";
  out += "\"controls\": " + Array(form::Controls(), ControlRecord) + ",\n";
  out += "\"tabCycle\": " +
         Array(form::TabCycle(), [](const form::Control* c) { return Quoted(c->name); }) + ",\n";
  // An array of rows, each listing its panel numbers from left to right. The outer bracket is
  // closed only where the table is added to `out`.
  std::string table = "[";
  for (int row = 0; row < form::kTableRows; ++row) {
    if (row > 0) table += ", ";
    table += "[";
    for (std::size_t column = 0; column < form::kTableColumns; ++column) {
      if (column > 0) table += ", ";
      table += std::to_string(form::TablePanel(row, column));
    }
    table += "]";
  }
  out += "\"table\": " + table + "],\n";
  // The compact size counts only the controls marked visible in the description; the full size
  // below counts every control.
  out += "\"compact\": " +
         Size(form::VisibleExtent([](const form::Control& c) { return c.visible; })) + ",\n";
  out +=
      "\"full\": " + Size(form::VisibleExtent([](const form::Control&) { return true; })) + ",\n";
  // Both outcomes of CommandAnnouncement are written: true as "calculated", false as "noLevel".
  out += "\"texts\": {\"formCaption\": " + Quoted(form::kFormCaption) +
         ", \"copyTable\": " + Quoted(form::kCopyTableCaption) +
         ", \"tableCopied\": " + Quoted(form::kTableCopiedAnnouncement) +
         ", \"staleCell\": " + Quoted(form::kStaleCellWord) +
         ", \"calculated\": " + Quoted(form::CommandAnnouncement(true)) +
         ", \"noLevel\": " + Quoted(form::CommandAnnouncement(false)) + "},\n";
  out += "\"ladders\": {\"Buy\": " + Ladder(luntram::test::kBuyLadder) +
         ", \"Sell\": " + Ladder(luntram::test::kSellLadder) + "},\n";
  // The stale cells are given as panel numbers, the same numbering as in "table".
  out += "\"failures\": " +
         Array(written.failures,
               [](const luntram::test::ExpectedFailure& f) {
                 return "{\"entry\": " + Quoted(f.entry) + ", \"boxText\": " + Quoted(f.box_text) +
                        ", \"stale\": " +
                        Array(f.stale, [](int panel) { return std::to_string(panel); }) + "}";
               }) +
         ",\n";
  // Each key is a pair of its time and its characters. count() drops the unit of `at`, so a reader
  // of the file has to know it. This is the last member and ends without a comma, as JSON allows
  // none before the closing brace.
  out += "\"searches\": " +
         Array(written.searches,
               [](const luntram::test::ExpectedSearch& s) {
                 return "{\"list\": " + Quoted(s.list) + ", \"keys\": " +
                        Array(s.keys,
                              [](const luntram::test::SearchKey& key) {
                                return "[" + std::to_string(key.at.count()) + ", " +
                                       Quoted(key.characters) + "]";
                              }) +
                        ", \"chosen\": " + Quoted(s.chosen) + "}";
               }) +
         "\n";
  return out + "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong call returns 2 before any file is opened; a failed write returns 1, so the build can
  // tell them apart.
  if (argc != 2) {
    std::fputs("usage: form_behaviour_json <output file>\n", stderr);
    return 2;
  }
  // Binary mode keeps each newline a single byte on every platform.
  std::ofstream file(argv[1], std::ios::binary);
  file << Behaviour();
  // Closing flushes the buffered text, which can itself fail. Testing the stream only afterwards
  // lets one check cover a failed open, write or flush.
  file.close();
  if (!file) {
    std::fprintf(stderr, "form_behaviour_json: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
