// Defines window.__KORVATH_BRIDGE__ before any page script runs (see BRIDGE.md).
// The web channel's client source is placed at the marker below, inside this function, so its
// QWebChannel stays private to the bridge.
(function () {
  'use strict';
  if (window.__KORVATH_BRIDGE__ || window.top !== window) return;

  /*@QWEBCHANNEL_JS@*/

  const pending = new Map();
  const listeners = new Map();
  let nextRequestId = 1;

  const ready = new Promise(function (resolve, reject) {
    let attempts = 0;
    function connect() {
      const transport = typeof qt !== 'undefined' && qt ? qt.webChannelTransport : undefined;
      if (!transport) {
        if (++attempts > 500) reject('bridge transport unavailable');
        else setTimeout(connect, 10);
        return;
      }
      new QWebChannel(transport, function (channel) {
        const shell = channel.objects.korvath;
        shell.replied.connect(function (requestId, ok, value) {
          const call = pending.get(requestId);
          if (!call) return;
          pending.delete(requestId);
          if (ok) call.resolve(value === undefined ? null : value);
          else call.reject(String(value));
        });
        shell.eventEmitted.connect(function (name, payload) {
          const handlers = listeners.get(name);
          if (!handlers) return;
          Array.from(handlers).forEach(function (handler) {
            try {
              handler(payload === undefined ? null : payload);
            } catch (error) {
              setTimeout(function () { throw error; });
            }
          });
        });
        resolve(shell);
      });
    }
    connect();
  });

  function invoke(command, args) {
    return ready.then(function (shell) {
      return new Promise(function (resolve, reject) {
        const requestId = nextRequestId++;
        pending.set(requestId, { resolve: resolve, reject: reject });
        shell.invoke(requestId, String(command), args === undefined ? {} : args);
      });
    });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject('listen needs a handler function');
    const name = String(event);
    let handlers = listeners.get(name);
    if (!handlers) {
      handlers = new Set();
      listeners.set(name, handlers);
    }
    // A wrapper per call, so the same function may listen twice and unlisten once.
    const entry = function (payload) { handler(payload); };
    handlers.add(entry);
    return ready.then(function () {
      return function unlisten() { handlers.delete(entry); };
    });
  }

  Object.defineProperty(window, '__KORVATH_BRIDGE__', {
    value: Object.freeze({ version: 1, invoke: invoke, listen: listen }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
