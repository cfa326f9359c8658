// The end of a test program on Windows. GoogleTest watches the end of each thread that
// reports a result from a thread of its own, which waits for it; the one that watches
// the main thread is still waiting when the tests are done. Ended with the process,
// such a thread now and then crashes Wine (SIGSEGV after every test passed), and so
// does one ended by TerminateThread, though more rarely. So a test program lets its
// main thread end first, and the process ends once the watchers have seen that and
// ended on their own.
#pragma once

// Ends the test program with exit code `result`, after the main thread (the caller)
// and then GoogleTest's watchers have ended. Flushes the C streams first; static
// objects are left to the end of the process.
[[noreturn]] void EndTestProgram(int result);
