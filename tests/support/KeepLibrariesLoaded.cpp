// Under AddressSanitizer the test program never unloads a shared library.
//
// Mesa unloads its software driver (swrast_dri.so) when the EGL display of a window closes. The
// memory that driver still holds through its own globals then looks leaked, and the leak checker
// reports it from "<unknown module>", where no suppression can match it. Kept loaded, that memory
// stays reachable and the checker goes on reporting every leak of ours. This definition replaces
// the C library's dlclose for the test program only; the game itself is built without it.
#if defined(__SANITIZE_ADDRESS__)

extern "C" int dlclose(void* /*handle*/) { return 0; }

#endif
