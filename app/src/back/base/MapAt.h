#ifndef APP_MAPAT_H
#define APP_MAPAT_H

#include <stdexcept>

// Bounds-tested map lookup with one text for every missing key, whatever the
// standard library would say: the text reaches the user when shipped data lacks
// an entry.
template <typename Map, typename Key>
const typename Map::mapped_type& mapAt(const Map& map, const Key& key)
{
    const auto it = map.find(key);
    if (it == map.end())
        throw std::out_of_range("map::at:  key not found");
    return it->second;
}

#endif
