/*
 * Sets a window's title, icon name and fixed dialog frame directly as X11 properties. The public
 * functions share X11Connection as their gate: without the xcb platform or a connection they do
 * nothing, and without LUNTRAM_HAVE_XCB their bodies are empty. Both names go through SetNames,
 * which writes an older and an extended property with the same text; atoms are looked up on the
 * server at each call.
 */
#include "x11_window.h"

#include <QGuiApplication>
#include <QWidget>

#if LUNTRAM_HAVE_XCB
#include <xcb/xcb.h>

#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#endif

namespace luntram::ui {
namespace {

#if LUNTRAM_HAVE_XCB
// The connection belongs to Qt: callers borrow it and must not disconnect it.
xcb_connection_t* X11Connection() {
  // The offscreen platform may offer the X11 interface with no connection.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Waits for the server's answer, so each call costs a round trip. A failed request gives
// XCB_ATOM_NONE, which callers must check before writing a property.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Both properties hold the UTF-8 text, typed UTF8_STRING, as Qt writes its
// own names.
void SetNames(xcb_window_t window, xcb_atom_t legacy, std::string_view extended,
              const QString& text) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window == 0) return;
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  const QByteArray bytes = text.toUtf8();
  // Counted after the conversion, in bytes as format 8 wants: "é" is one QChar but has length 2
  // here.
  const auto length = static_cast<std::uint32_t>(bytes.size());
  for (const xcb_atom_t property : {legacy, Atom(connection, extended)}) {
    // Without the UTF8_STRING type neither property is written; if only the extended atom is
    // absent, the legacy one still is.
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) continue;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, utf8, 8, length,
                        bytes.constData());
  }
  xcb_flush(connection);
}
#endif

}  // namespace

void SetX11WindowTitle([[maybe_unused]] QWidget& window, [[maybe_unused]] const QString& title) {
#if LUNTRAM_HAVE_XCB
  // Asked before winId(), which would otherwise create a native window on platforms where there is
  // nothing to set. On X11 that creation is accepted here, so a title can be set before the first
  // show.
  if (X11Connection() == nullptr) return;
  SetNames(static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_NAME, "_NET_WM_NAME", title);
#endif
}

void SetX11IconName([[maybe_unused]] QWidget& window, [[maybe_unused]] const QString& icon_name) {
#if LUNTRAM_HAVE_XCB
  // Unlike the title, the icon name does not force the native window into being. A call before it
  // exists is dropped and not remembered, so it has to be repeated once the window is created.
  if (X11Connection() == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
  SetNames(static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_ICON_NAME, "_NET_WM_ICON_NAME",
           icon_name);
#endif
}

void SetX11FixedDialogFrame([[maybe_unused]] QWidget& window) {
#if LUNTRAM_HAVE_XCB
  xcb_connection_t* connection = X11Connection();
  // The hints belong to one native window, so this too must be called after its creation.
  if (connection == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
  // The Motif hints' layout and bits, as window managers read them.
  constexpr std::uint32_t kHintFunctions = 1u << 0;
  constexpr std::uint32_t kHintDecorations = 1u << 1;
  constexpr std::uint32_t kFunctionMove = 1u << 2;
  constexpr std::uint32_t kFunctionClose = 1u << 5;
  constexpr std::uint32_t kDecorationBorder = 1u << 1;
  constexpr std::uint32_t kDecorationTitle = 1u << 3;
  // The first word, 3, declares the next two valid: functions 4 + 32 = 36 and decorations 2 + 8 =
  // 10.
  const std::array<std::uint32_t, 5> hints{kHintFunctions | kHintDecorations,
                                           kFunctionMove | kFunctionClose,
                                           kDecorationBorder | kDecorationTitle, 0, 0};
  const xcb_atom_t property = Atom(connection, "_MOTIF_WM_HINTS");
  if (property == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      property, property, 32, static_cast<std::uint32_t>(hints.size()),
                      hints.data());
  // Sends the buffered request now, so that it is not held back until Qt next flushes the
  // connection.
  xcb_flush(connection);
#endif
}

}  // namespace luntram::ui
