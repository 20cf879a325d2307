#pragma once
// Runs a piece of work on the thread of a receiver object and waits for it: the blocking
// call a worker makes to ask the GUI thread something (a sent message, a status text).
//
// Why not a blocking queued call: the work, built on the worker, would reach the GUI thread
// through Qt's own queue and lock, which the thread checker cannot see, so every read of
// what the worker built looked like a race. Here the work is handed over through an atomic
// pointer and its completion through a mutex of ours: both sides plainly ordered.
//
// The receiver's thread must not be waiting for the caller. When the receiver is gone
// before its thread gets to the call, the work is skipped and the caller goes on.
#include <functional>

class QObject;

// Returns true when the work ran (at once on the receiver's own thread).
bool ZvCallOnThreadOf(QObject* receiver, const std::function<void()>& work);
