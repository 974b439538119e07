#include "platform/ui/WindowSystemGeometry.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

// An answer of the X server, which the caller frees.
template <typename Reply>
using ServerReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ServerReply<Reply> Owned(Reply* reply) {
  return ServerReply<Reply>(reply, &std::free);
}

// The connection to the X server and the window's X window, or a null connection. Each answer
// comes back to the call that asked, also while the toolkit reads the server's events on a
// thread of its own.
xcb_connection_t* ServerWindow(const QWidget* window, xcb_window_t& id) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  id = xcb_window_t(window->internalWinId());
  // The program draws at 96 dpi; pixels the toolkit scales would need its scaling here too.
  if (!id || window->devicePixelRatioF() != 1.0) return nullptr;
  return connection;
}

}  // namespace

std::optional<QRect> WindowSystemGeometry(const QWidget* window) {
  xcb_window_t id = 0;
  xcb_connection_t* connection = ServerWindow(window, id);
  if (!connection) return std::nullopt;
  auto size = Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!size) return std::nullopt;
  // A window manager puts the window into a frame of its own: its place on the screen is
  // where its corner lies on the root window.
  auto place = Owned(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, id, size->root, 0, 0), nullptr));
  if (!place) return std::nullopt;
  return QRect(place->dst_x, place->dst_y, size->width, size->height);
}
