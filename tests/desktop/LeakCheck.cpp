// In the sanitizer build, this process makes no leak check of its own at exit.
// It only drives the installed browsers (over AT-SPI and the X server), which
// keep theirs; and LeakSanitizer's tracer now and then crashes stopping this
// process's many bus threads, failing a run whose tests all passed.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
