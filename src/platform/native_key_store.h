// The per-user store of the machine the program runs on.
#ifndef TABULON_PLATFORM_NATIVE_KEY_STORE_H_
#define TABULON_PLATFORM_NATIVE_KEY_STORE_H_

#include <memory>

#include "platform/key_store.h"

namespace tabulon {

std::unique_ptr<KeyStore> MakeNativeKeyStore();

}  // namespace tabulon

#endif  // TABULON_PLATFORM_NATIVE_KEY_STORE_H_
