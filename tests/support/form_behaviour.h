// The form's behaviour as written out in form_behaviour.tsv (see the
// file's head for its records), read into plain values for the tests that
// check form/ and every front end against it. The text is built into the
// test program, so that it reads the same under node and Wine as natively.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace luntram::test {

struct ExpectedControl {
  std::string name;
  std::string role;  // GroupFrame, Edit, DropDownList, Button or Panel
  std::string parent;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  std::vector<std::string> items;
  int tab_order = 0;
  int tab_place = -1;  // -1: Tab skips it
  bool visible = false;
  bool shipped_numbers = false;
  bool right_to_left = false;
  std::string reader_role;
  std::string reader_name;
};

// One key of a list's prefix search.
struct SearchKey {
  std::chrono::milliseconds at;  // from the first key
  std::string characters;
};

struct ExpectedSearch {
  std::string list;
  std::vector<SearchKey> keys;
  std::string text;
  std::string chosen;
};

struct ExpectedFailure {
  std::string entry;
  std::string box_text;    // the error box's
  std::vector<int> stale;  // panel numbers, ascending
};

struct Size {
  int width = 0;
  int height = 0;
};

struct FormBehaviour {
  std::vector<ExpectedControl> controls;
  // [row][column]: the panel number.
  std::vector<std::array<int, 4>> table;
  Size compact;
  Size full;
  // Panel name: the client height once it is shown.
  std::map<std::string, int> reveal;
  std::map<std::string, std::string> texts;
  std::map<int, std::string> announcements;
  std::vector<ExpectedSearch> searches;
  std::vector<ExpectedFailure> failures;

  // The control named `name`; aborts the test program when there is none.
  const ExpectedControl& Control(std::string_view name) const;
  // The fixed text under `key`; aborts when there is none.
  const std::string& Text(std::string_view key) const;
  // The names of the controls Tab visits, from Edit1 on.
  std::vector<std::string> TabCycle() const;
};

// The written-out file as built into the program.
std::string_view FormBehaviourText();

// `text` read; a malformed record aborts with its line.
FormBehaviour ReadFormBehaviour(std::string_view text);

// The built-in file read once.
const FormBehaviour& ExpectedBehaviour();

}  // namespace luntram::test
