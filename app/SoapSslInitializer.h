#pragma once

// Starts OpenSSL for the process before any thread exists (one static object). There is no
// clean-up at exit: OpenSSL 3 frees itself, and the old manual clean-up calls crash it.
class SoapSslInitializer
{
public:
    SoapSslInitializer();
};
