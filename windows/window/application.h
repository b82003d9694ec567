// TApplication: the application object. It derives the application title
// from the program file's name, carries the icon on its hidden application
// window (the taskbar button), owns the main form, runs the message loop and
// shows every failure that reaches it in a modal error box.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Unit1.h"
#include "luntram/handler_border.h"

namespace luntram::win {

// What a box shows and how: title, text, MessageBoxW flags, owner window.
struct Box {
  std::wstring title;
  std::wstring text;
  UINT flags = 0;
  HWND owner = nullptr;
};

// Shows a box and returns when the user has dismissed it.
using BoxPresenter = std::function<void(const Box&)>;

// The presenter of the program: MessageBoxW.
void PresentMessageBox(const Box& box);

// The program file's full path as the system returns it.
std::wstring ProgramFilePath();

// The application title for a program path: the name after the last
// backslash, cut at its first dot, lowered after the first character by the
// system's mapping.
std::wstring ApplicationTitle(std::wstring_view program_path);

// The box for a failure before the message loop runs: "Application Error",
// task-modal, without an owner.
Box StartupFailureBox(std::exception_ptr failure, std::wstring_view program_path);

inline constexpr wchar_t kApplicationClass[] = L"TApplication";

namespace detail {

// The thread as a COM apartment while the object lives: screen readers
// receive the form's accessible objects marshalled through COM.
class ComApartment {
 public:
  ComApartment() noexcept
      : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_;
};

}  // namespace detail

class TApplication {
 public:
  explicit TApplication(std::wstring program_path = ProgramFilePath());
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  HWND Handle() const noexcept { return window_; }
  // Read back from the application window's caption, as the taskbar shows it.
  std::wstring Title() const;

  // Creates the main form, hidden, owned by the application window; sets
  // Form1. `dpi` replaces the monitor's DPI (tests).
  TForm1& CreateForm(std::optional<UINT> dpi = std::nullopt);
  TForm1* MainForm() const noexcept { return form_.get(); }

  // Shows the main form as `show_command` asks (minimised: only the taskbar
  // button until the user restores the program) and runs the message loop
  // until the form is closed. Returns the exit code.
  int Run(int show_command);

  // One step of the message loop: the form's dialog keys, else translate
  // and dispatch. A failure escaping it goes to the error box.
  void ProcessMessage(const MSG& message);
  // Steps through every message waiting now; false once the quit message
  // has come (tests).
  bool ProcessMessages();

  // The error box for a failure that reached the application; the failure
  // sink of every handler while the object lives.
  void ShowFailure(std::exception_ptr failure);

  // Replaces the presenter of both boxes; returns the one it replaces.
  BoxPresenter SetBoxPresenter(BoxPresenter presenter);
  // Replaces what reads the regional separators on a settings-change notice
  // (LoadRegionalSeparators); returns the one it replaces.
  std::function<void()> SetSeparatorLoader(std::function<void()> loader);

 private:
  template <class Owner>
  friend LRESULT CALLBACK OwnerProcedure(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) noexcept { window_ = window; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void ReloadSeparators();

  // First, so that it ends after the form and its windows.
  detail::ComApartment apartment_;
  std::wstring program_path_;
  HWND window_ = nullptr;
  UINT taskbar_created_ = 0;
  HICON icon_ = nullptr;
  std::unique_ptr<TForm1> form_;
  bool form_shown_ = false;
  bool terminated_ = false;
  int exit_code_ = 0;
  BoxPresenter presenter_ = &PresentMessageBox;
  std::function<void()> separator_loader_;
  FailureSink previous_sink_;
};

}  // namespace luntram::win
