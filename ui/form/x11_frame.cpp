/*
 * Writes the _MOTIF_WM_HINTS property of a native window over Qt's own xcb connection. It needs
 * the xcb platform, a live connection and the property's atom in turn, and returns without effect
 * when one is absent. Built without xcb, the function is empty.
 */
#include "x11_frame.h"

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#if defined(LUNTRAM_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace luntram::ui {

#if defined(LUNTRAM_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

// _MOTIF_WM_HINTS: five 32-bit words; the first says which of the next two
// (allowed functions, wanted decorations) are given.
constexpr std::uint32_t kGivesFunctions = 1u << 0;
constexpr std::uint32_t kGivesDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;

// The words come to 3, 36 (4 + 32) and 10 (2 + 8); the last two stay zero because the first word
// does not announce them.
constexpr std::array<std::uint32_t, 5> kFixedDialogHints = {
    kGivesFunctions | kGivesDecorations, kFunctionMove | kFunctionClose,
    kDecorationBorder | kDecorationTitle, 0, 0};

constexpr char kHintsAtom[] = "_MOTIF_WM_HINTS";

// xcb hands out replies allocated with malloc, so the unique_ptr must release them with free, not
// delete.
struct FreeReply {
  void operator()(void* reply) const noexcept { std::free(reply); }
};

}  // namespace

void RequestFixedDialogFrame(const QWindow& window) {
  // The offscreen platform may offer the X11 interface with no connection.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  // The 0 has the server create the atom if no client has yet; the length, 15, leaves out the
  // terminating null.
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kHintsAtom - 1, kHintsAtom), nullptr));
  if (!atom) return;
  // The property's type is its own atom. With format 32 the length counts words, 5 here, not 20
  // bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom,
                      atom->atom, 32, std::uint32_t(kFixedDialogHints.size()),
                      kFixedDialogHints.data());
  // xcb buffers requests; without the flush this one could still be waiting when the window
  // manager reads the hints.
  xcb_flush(connection);
}
#else
void RequestFixedDialogFrame(const QWindow&) {}
#endif

}  // namespace luntram::ui
