#include "webshell/page_scripts.h"

namespace webshell {

namespace {

// Everything the script uses is captured before the page's own script runs (it runs
// at document start), so a page that later replaces fetch, JSON, Promise or the
// message handler cannot reach the key. The objects that carry the key have no
// prototype: the browser reads the members a request's options lack through the
// prototype chain, where a getter of the page's could be waiting.
constexpr std::string_view kBridgeScript = R"JS((function () {
  "use strict";
  var key = "@KEY@";
  var handler = window.webkit.messageHandlers.webshell;
  var post = handler.postMessage.bind(handler);
  var stringify = JSON.stringify, parse = JSON.parse, apply = Reflect.apply, String_ = String;
  var isView = ArrayBuffer.isView, Buffer = ArrayBuffer, Bytes = Uint8Array, Promise_ = Promise;
  var then = Promise.prototype.then, text = Response.prototype.text;
  var fetch_ = window.fetch.bind(window), encode = encodeURIComponent;
  function replacer(_, value) { return value === undefined ? null : value; }
  function settle(answerText, resolve, reject) {
    var answer = parse(answerText);
    if (answer.ok) resolve(answer.value);
    else reject(answer.error);
  }
  function failed(reject) {
    return function (error) { reject(error && error.message ? error.message : String_(error)); };
  }
  function answered(promise, resolve, reject) {
    apply(then, promise, [function (answerText) { settle(answerText, resolve, reject); }, failed(reject)]);
  }
  // Raw bytes cannot travel as a script message; they go as the body of a request to
  // the shell's own origin (never relative: a foreign page must not receive the key).
  function send(command, argsText, bytes, resolve, reject) {
    var headers = { __proto__: null, "X-Webshell-Key": key, "X-Webshell-Command": encode(command),
                    "X-Webshell-Args": encode(argsText) };
    var response = fetch_("@ORIGIN@@PATH@", { __proto__: null, method: "POST", body: bytes, headers: headers });
    answered(apply(then, response, [function (r) { return apply(text, r, []); }]), resolve, reject);
  }
  function invoke(command, args, body) {
    return new Promise_(function (resolve, reject) {
      var cmd, argsText, bytes = null;
      try {
        cmd = String_(command);
        argsText = stringify(args == null ? {} : args, replacer);
        if (body instanceof Buffer) bytes = new Bytes(body);
        else if (isView(body)) bytes = new Bytes(body.buffer, body.byteOffset, body.byteLength);
      } catch (error) {
        reject(error);
        return;
      }
      if (bytes) {
        send(cmd, argsText, bytes, resolve, reject);
        return;
      }
      answered(post({ __proto__: null, key: key, cmd: cmd, args: argsText }), resolve, reject);
    });
  }
  Object.defineProperty(window, "__webshell", {
    value: Object.freeze({ invoke: invoke }),
    writable: false, enumerable: false, configurable: false
  });
})();
)JS";

}  // namespace

std::string bridge_page_script(std::string_view invocation_key, std::string_view origin,
                               std::string_view body_call_path) {
  std::string script(kBridgeScript);
  auto put = [&](std::string_view mark, std::string_view value) { script.replace(script.find(mark), mark.size(), value); };
  put("@KEY@", invocation_key);
  put("@ORIGIN@", origin);
  put("@PATH@", body_call_path);
  return script;
}

}  // namespace webshell
