// The end of a test program on Windows. GoogleTest watches the end of each thread that
// reports a result from a thread of its own, which waits for it; the one that watches
// the main thread is still waiting when the tests are done. Wine ends it with the
// process and now and then crashes doing so (SIGSEGV after every test passed), so a
// test program ends those threads, and waits until they are gone, before it returns
// from main.
#pragma once

// Ends the threads that began in the program's own code: the program and its tests
// start none, so those are GoogleTest's watchers.
void EndGoogleTestWatcherThreads();
