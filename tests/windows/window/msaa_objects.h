// The objects a screen reader gets of a window through the system's
// accessibility interface (MSAA), read as a reader reads them, and the
// announcements a reader hears through a WinEvent hook: for the tests that
// check what the Win32 form gives readers.
#pragma once

#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

#include "window_test_support.h"

namespace luntram::test {

// Calls on IAccessible are wrapped here so that the strings and references they hand out get
// released. Object owns one reference; Children, Parent and Navigate lead to further Objects
// through FromDispatch, and Read copies the properties into a ReadObject that outlives the
// reference. AnnouncementListener does such a read as each event is delivered and collects the
// results in heard. Taken consumes its BSTR, and a null one gives an empty string.
inline std::wstring Taken(BSTR text) {
  std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return taken;
}

inline VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// An object as a reader reads it.
struct ReadObject {
  // Tells a missing object from one whose properties are all empty.
  bool found = false;
  std::string name;
  long role = 0;
  std::string value;
  std::string description;
  long state = 0;
};

inline ReadObject Read(IAccessible* accessible) {
  ReadObject read;
  if (accessible == nullptr) return read;
  read.found = true;
  const VARIANT self = Self();
  BSTR text = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &text))) read.name = Utf8(Taken(text));
  // Taken has freed the previous string, so the pointer is reset in case the next call succeeds
  // without setting it, which would free it twice.
  text = nullptr;
  if (SUCCEEDED(accessible->get_accValue(self, &text))) read.value = Utf8(Taken(text));
  text = nullptr;
  if (SUCCEEDED(accessible->get_accDescription(self, &text))) read.description = Utf8(Taken(text));
  VARIANT answer;
  VariantInit(&answer);
  if (SUCCEEDED(accessible->get_accRole(self, &answer)) && answer.vt == VT_I4)
    read.role = answer.lVal;
  // Clearing frees whatever the answer held, such as a role given as a string, and leaves it empty
  // for the next call.
  VariantClear(&answer);
  if (SUCCEEDED(accessible->get_accState(self, &answer)) && answer.vt == VT_I4)
    read.state = answer.lVal;
  VariantClear(&answer);
  return read;
}

// An IAccessible reference that releases itself.
class Object {
 public:
  Object() = default;
  explicit Object(IAccessible* accessible) : accessible_(accessible) {}
  // Consumes the caller's reference: QueryInterface adds one for the new Object, then the dispatch
  // one is released. A null pointer or a failed query gives an empty Object.
  static Object FromDispatch(IDispatch* dispatch) {
    IAccessible* accessible = nullptr;
    if (dispatch != nullptr) {
      dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&accessible));
      dispatch->Release();
    }
    return Object(accessible);
  }
  static Object OfWindow(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
      return {};
    return Object(accessible);
  }
  Object(Object&& other) noexcept : accessible_(std::exchange(other.accessible_, nullptr)) {}
  // The swap hands the old reference to other, whose destructor releases it.
  Object& operator=(Object&& other) noexcept {
    std::swap(accessible_, other.accessible_);
    return *this;
  }
  ~Object() {
    if (accessible_ != nullptr) accessible_->Release();
  }

  explicit operator bool() const { return accessible_ != nullptr; }
  ReadObject Read() const { return test::Read(accessible_); }

  // The children as AccessibleChildren gives them, each an object of its own.
  std::vector<Object> Children() const {
    std::vector<Object> children;
    long count = 0;
    if (accessible_ == nullptr || FAILED(accessible_->get_accChildCount(&count)) || count <= 0)
      return children;
    std::vector<VARIANT> answers(static_cast<std::size_t>(count));
    long obtained = 0;
    if (FAILED(AccessibleChildren(accessible_, 0, count, answers.data(), &obtained)))
      return children;
    for (long i = 0; i < obtained; ++i) {
      VARIANT& answer = answers[std::size_t(i)];
      if (answer.vt == VT_DISPATCH) {
        // FromDispatch takes over the reference held in the VARIANT, so clearing it as well would
        // release the object twice.
        children.push_back(FromDispatch(answer.pdispVal));
      } else {
        VariantClear(&answer);
        // A child that is not an object of its own keeps its place as an empty Object, so
        // positions still match the answers; reading it gives found as false.
        children.emplace_back();
      }
    }
    return children;
  }
  Object Parent() const {
    IDispatch* parent = nullptr;
    if (accessible_ == nullptr || FAILED(accessible_->get_accParent(&parent))) return {};
    return FromDispatch(parent);
  }
  Object Navigate(long direction) const {
    VARIANT end;
    VariantInit(&end);
    // Compared with S_OK because S_FALSE, which means nothing lies that way, would pass SUCCEEDED.
    if (accessible_ == nullptr || accessible_->accNavigate(direction, Self(), &end) != S_OK ||
        end.vt != VT_DISPATCH) {
      VariantClear(&end);
      return {};
    }
    return FromDispatch(end.pdispVal);
  }

 private:
  IAccessible* accessible_ = nullptr;
};

// The announcements that reach a WinEvent hook in this process, each read
// back as a reader does on the event.
class AnnouncementListener {
 public:
  // The hook callback carries no user pointer, so it finds the listener through current_, set
  // before hooking; only one listener can be active at a time. Out-of-context events arrive
  // through this thread's message queue, so heard fills only while the thread pumps messages.
  AnnouncementListener() {
    current_ = this;
    hook_ = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                            &AnnouncementListener::Hear, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~AnnouncementListener() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  AnnouncementListener(const AnnouncementListener&) = delete;
  AnnouncementListener& operator=(const AnnouncementListener&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  std::vector<ReadObject> heard;

  // The names of what was heard since the last call, in order; forgets them.
  std::vector<std::string> TakeNames() {
    std::vector<std::string> names;
    for (const ReadObject& read : heard) names.push_back(read.name);
    heard.clear();
    return names;
  }

 private:
  static void CALLBACK Hear(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (current_ == nullptr) return;
    IAccessible* accessible = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                         static_cast<DWORD>(child), &accessible, &which))) {
      // An event whose object can't be obtained still counts, as an entry with found false and an
      // empty name.
      current_->heard.push_back({});
      return;
    }
    // The temporary Object adopts the reference and releases it at the end of the statement, after
    // the read.
    current_->heard.push_back(Object(accessible).Read());
    VariantClear(&which);
  }

  static inline AnnouncementListener* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

}  // namespace luntram::test
