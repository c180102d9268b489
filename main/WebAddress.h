#pragma once

// Which addresses the embedded web views may show, which of them are the service's own web
// pages, and how a clicked link leaves for the desktop.

class QUrl;

namespace WebAddress {

// https, or plain http to this machine.
bool IsShowable(const QUrl& url);
// Same scheme, host and port (default ports filled in); never for an address without a host.
bool IsSameOrigin(const QUrl& a, const QUrl& b);
// Showable and on one of the edition's web hosts (the service's web pages or its cloud pages).
bool IsServiceWebUrl(const QUrl& url);
// Hands an http, https or mailto address to the desktop's handler; any other opens nothing.
// False when nothing was opened.
bool OpenInDesktop(const QUrl& url);

}  // namespace WebAddress
