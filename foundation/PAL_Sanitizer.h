#pragma once
// Defines QUARROW_ADDRESS_SANITIZER in builds under AddressSanitizer, whose
// leak check at exit the platform layer helps to report only our own leaks.
// gcc says __SANITIZE_ADDRESS__, clang __has_feature(address_sanitizer).

#if defined(__SANITIZE_ADDRESS__)
#define QUARROW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARROW_ADDRESS_SANITIZER 1
#endif
#endif
