// Owners for GLib, GObject and WebKit references: each frees its object with the
// matching call once it goes out of scope, so no path forgets or repeats the unref.
#pragma once

#include <memory>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace webshell::gtk {

template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};

template <typename T, auto Free>
using GHolder = std::unique_ptr<T, FreeWith<Free>>;

template <typename T>
using GObjectPtr = GHolder<T, g_object_unref>;
using GCharPtr = GHolder<gchar, g_free>;
using GErrorPtr = GHolder<GError, g_error_free>;
using GBytesPtr = GHolder<GBytes, g_bytes_unref>;
using GVariantPtr = GHolder<GVariant, g_variant_unref>;
using GUriPtr = GHolder<GUri, g_uri_unref>;
using UserScriptPtr = GHolder<WebKitUserScript, webkit_user_script_unref>;
using ScriptReplyPtr = GHolder<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
using ApplicationInfoPtr = GHolder<WebKitApplicationInfo, webkit_application_info_unref>;

// A new reference of its own to an object someone else holds.
template <typename T>
GObjectPtr<T> take_ref(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

}  // namespace webshell::gtk
