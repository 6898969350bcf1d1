/*
 * Answers the app's custom URI scheme inside WebKit: a POST to kBodyCallPath is a command call
 * that carries raw bytes, and every other request is looked up among the shell's assets. A body
 * call is matched to its window by web view and handed to the bridge with the body bytes and the
 * header-borne command and arguments; its answer is sent later as a JSON response through a reply
 * that keeps the request referenced. Asset bytes are moved into a GBytes that frees them when
 * WebKit lets go. The Shell is the scheme handler's user data and is registered with no destroy
 * notify, so it must outlive the web context's use of it.
 */
#include "asset_scheme.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "glib_ptr.h"
#include "messages.h"
#include "shell.h"
#include "webshell/assets.h"

namespace webshell::gtk {

namespace {

// The response length is the byte count; the local stream and response references are dropped once
// WebKit has taken the response.
void finish_with_bytes(WebKitURISchemeRequest* request, GBytesPtr bytes, const char* mime_type) {
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), gint64(g_bytes_get_size(bytes.get()))));
  webkit_uri_scheme_response_set_content_type(response.get(), mime_type);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Errors are reported in the GIO error domain with the given code and message.
void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve_file(Shell& shell, WebKitURISchemeRequest* request) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // With the path kept encoded, percent escapes reach serve_asset as they were sent.
  GUriPtr parsed(g_uri_parse(uri, G_URI_FLAGS_ENCODED_PATH, nullptr));
  // A URI that fails to parse or has no host gives an empty host, which cannot equal kHost and so
  // ends in not found.
  std::string host = parsed && g_uri_get_host(parsed.get()) ? g_uri_get_host(parsed.get()) : "";
  std::string path = parsed ? g_uri_get_path(parsed.get()) : "";
  std::optional<AssetResponse> asset;
  // Only the app's own host is served, and only when the shell has an asset set.
  if (host == kHost && shell.context.assets) {
    asset = serve_asset(*shell.context.assets, path, [](LogLevel level, const std::string& msg) {
      if (level == LogLevel::Debug) g_debug("%s", msg.c_str());
      else g_warning("%s", msg.c_str());
    });
  }
  if (!asset) {
    finish_with_error(request, G_IO_ERROR_NOT_FOUND, std::string("not found: ") + uri);
    return;
  }
  // The vector moves to the heap instead of being copied; the free function deletes it when the
  // last GBytes reference goes.
  auto* owned = new std::vector<std::uint8_t>(std::move(asset->bytes));
  GBytesPtr bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, owned));
  finish_with_bytes(request, std::move(bytes), asset->mime_type.c_str());
}

// Copies the whole request body into memory; a request without a body gives an empty vector.
std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
  std::vector<std::uint8_t> out;
  GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  if (!body) return out;
  GObjectPtr<GOutputStream> sink(g_memory_output_stream_new_resizable());
  // Both streams are closed by the splice, which runs until the body is read.
  g_output_stream_splice(sink.get(), body.get(),
                         GOutputStreamSpliceFlags(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                                  G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
                         nullptr, nullptr);
  auto* memory = G_MEMORY_OUTPUT_STREAM(sink.get());
  auto* data = static_cast<const std::uint8_t*>(g_memory_output_stream_get_data(memory));
  if (data) out.assign(data, data + g_memory_output_stream_get_data_size(memory));
  return out;
}

// The envelope travels back as the response, once the command has answered.
ReplyPtr body_reply(GtkHost& host, WebKitURISchemeRequest* request) {
  // The request stays referenced until the command answers, which can be after this handler has
  // returned.
  auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(take_ref(request));
  return envelope_reply(host, [held](const std::string& text) {
    finish_with_bytes(held->get(), GBytesPtr(g_bytes_new(text.data(), text.size())), "application/json");
  });
}

// A call with raw bytes: the key, command and arguments in headers, the bytes as the
// request body, the answer (the same envelope) as the response.
void receive_body_call(Shell& shell, WebKitURISchemeRequest* request) {
  // Without a key header or a known window the call is finished with "ignored".
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* key = headers ? soup_message_headers_get_one(headers, "X-Webshell-Key") : nullptr;
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  WindowState* win = nullptr;
  // The window is found by matching the requesting web view; a view that belongs to no window in
  // the shell leaves win null.
  for (auto& w : shell.windows)
    if (w->view == view) win = w.get();
  auto header = [&](const char* name) {
    // As bytes: an escaped NUL must reach the bridge's check, not cut or empty the text.
    const char* v = soup_message_headers_get_one(headers, name);
    // A missing header gives an empty string.
    GBytesPtr decoded(v ? g_uri_unescape_bytes(v, -1, nullptr, nullptr) : nullptr);
    gsize size = 0;
    const char* data = decoded ? static_cast<const char*>(g_bytes_get_data(decoded.get(), &size)) : nullptr;
    return data ? std::string(data, size) : std::string();
  };
  if (win && key) {
    Invocation call = window_call(*win, header("X-Webshell-Command"));
    // The bridge sends every call that carries bytes this way, an empty buffer too.
    call.has_body = true;
    call.body = read_body(request);
    // When receive takes the call, the answer travels through body_reply later; otherwise the
    // request falls through to the "ignored" error.
    if (shell.bridge->receive(key, std::move(call), header("X-Webshell-Args"),
                              [&] { return body_reply(*shell.host, request); }))
      return;
  }
  finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED, "ignored");
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  // Only a POST to exactly kBodyCallPath is a call; every other method or path is treated as an
  // asset request.
  if (g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") == 0 &&
      g_strcmp0(webkit_uri_scheme_request_get_path(request), kBodyCallPath) == 0)
    receive_body_call(shell, request);
  else
    serve_file(shell, request);
}

}  // namespace

std::string app_origin() { return std::string(kScheme) + "://" + kHost; }

// For example, "index.html" gives the origin followed by "/", and "a.html" gives the origin
// followed by "/a.html".
std::string app_url(const std::string& page) {
  // "index.html" is served at the root: the request algorithm answers "/" with it.
  return app_origin() + "/" + (page == "index.html" ? "" : page);
}

// A null URI is never a local page.
bool is_local_page(const char* uri) { return uri && is_local_origin(uri, kScheme, kHost); }

void register_asset_scheme(WebKitWebContext* context, Shell& shell) {
  // The Shell pointer is the handler's data and no destroy function is given.
  webkit_web_context_register_uri_scheme(context, kScheme, on_scheme_request, &shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // A secure context (crypto.randomUUID needs one) whose module scripts load with CORS.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace webshell::gtk
