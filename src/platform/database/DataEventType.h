#pragma once

// The event kinds a reference can be observed for. Only the whole-value event is used; its
// code is the one the hosted database's clients give it.
enum class DataEventType {
    Value = 4
};
