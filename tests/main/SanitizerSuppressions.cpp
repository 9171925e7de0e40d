// Sanitizer settings for the test programs.
// Qt, GLib (under Qt's event loop and pooled threads), cpp-httplib and libstdc++ are not built with
// ThreadSanitizer: their own atomics are invisible to it, so memory they free, copy or hand between their
// pooled threads looks unsynchronised. Reports whose accesses lie inside those libraries are not ours;
// everything in the project's own code still reports.
#if defined(__SANITIZE_THREAD__)
extern "C" const char *__tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n"
           "called_from_lib:libQt6Multimedia.so.6\n"
           "called_from_lib:libcpp-httplib.so.0.11\n"
           "race:libQt6Core.so.6\n"
           "race:libQt6Gui.so.6\n"
           "race:libQt6Widgets.so.6\n"
           "race:libcpp-httplib.so.0.11\n"
           "race:libglib-2.0.so.0\n"
           // A thread's dynamic TLS is made and freed by the loader, which is not built with the sanitizer
           // either.
           "race:_dl_deallocate_tls\n"
           "race:allocate_dtv_entry\n"
           // A text shared with a widget is released last inside Qt, whose atomic release is not seen.
           "race:QArrayData::deref\n";
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its caches for the life of the process.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
