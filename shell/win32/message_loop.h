#pragma once

// Polls for messages without blocking and dispatches them until the quit
// message; returns its exit code.
int RunMessageLoop();
