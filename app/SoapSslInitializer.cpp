/*
 * Loads OpenSSL's error strings, ciphers and digests, then seeds its random generator, all in the
 * constructor.
 */
#include "app/SoapSslInitializer.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

SoapSslInitializer::SoapSslInitializer()
{
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    RAND_poll();
}
