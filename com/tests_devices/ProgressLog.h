// Transfer progress as the callback reports it.
#pragma once

#include <vector>

struct Progress {
    std::vector<int> percents;
    static void record(int percent, float, void* user)
    {
        static_cast<Progress*>(user)->percents.push_back(percent);
    }
};
