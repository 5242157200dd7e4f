#ifndef GRAPH_PACKAGEPRUNE_H
#define GRAPH_PACKAGEPRUNE_H

class QString;

namespace graph {

// Some writers declare parts they never store: a relationship to a thumbnail,
// a content-type override for it. lib3mf refuses such a package as a whole,
// although the model in it is sound. prunePackage writes a copy of the zip
// package `source` to `target` without the relationships (other than
// external ones) and content-type overrides that name a part missing from
// the package. Returns the number of entries dropped (0: nothing dangling,
// `target` not written), or -1 when `source` cannot be read or `target`
// cannot be written. Other parts are copied as they are, without inflating.
int prunePackage(const QString& source, const QString& target);

}  // namespace graph

#endif
