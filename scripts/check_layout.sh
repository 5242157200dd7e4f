#!/usr/bin/env bash
# Checks the application's layout rules and names every offending file and line:
#  - app/src is the one include root: a project include names its folder;
#  - an area (a folder of app/src) includes only the areas the table below lets it:
#    the managers under back/ include nothing of app/src outside back/, kit/ nothing but
#    back/, and no area but the shell includes the shell;
#  - an area that names entry headers is included by the other areas (the shell aside)
#    through them alone;
#  - the widget-free areas (back/) include no Qt Widgets or OpenGL-module header beyond
#    the few helpers that need one;
#  - in graph/src, whose folders are layers and whose sources include by bare name, a
#    folder of the layer table includes no header of a folder above it.
# One grep over the includes and one perl pass over its lines, whatever the tree's size:
# a process per file or per include took minutes on a loaded machine.
# Usage: scripts/check_layout.sh [tree]   (the tree defaults to this repository)
set -euo pipefail

# ---------------------------------------------------------------------- rules --
# The include root, and the folders whose includes are read.
root=app/src
scanned=(app/src app/tests graph/src)
# Area edges, one area a line: the area, then the areas its files may include ("shell"
# is the top level of app/src, "*" any area). An area not listed may include any area.
edges='
shell      *
back       back
kit        back
files      back kit
online     back kit printer
preview    back kit printer slice
printer    back kit files slice
sidemenu   back kit printer
slice      back kit files
view       back kit files sidemenu
workspace  back kit files
'
# Entry headers, one area a line: the area, then the only headers of it that the other
# areas but the shell may include.
entries='
printer   ConnectMgr.h
sidemenu  CutDlgAid.h
'
# The library whose folders are layers. Its sources name headers bare (the include path
# lists every folder), so a bare name is looked up in the folders.
layered=graph/src
# Layers, one folder a line: the folder, then the folders its files may include. A folder
# not listed (edit/, gizmo/, service/) may include any folder; the scene, the gizmo it
# draws and the edit commands still use each other.
layers='
render
model      render
gcode      render
io         render model gcode
scene      render model gcode gizmo
'
# Areas that include no Qt Widgets or OpenGL-module header but these: the settings
# store checks the stored window place against the style's title-bar height.
widget_free='back'
widget_allowed='QApplication QStyle'
# ------------------------------------------------------------------------------

cd "${1:-$(dirname "$0")/..}"

# grep finds nothing (status 1) in a tree without includes: nothing to check.
{ grep -rnE '^[[:space:]]*#[[:space:]]*include' "${scanned[@]}" --include='*.h' --include='*.cpp' || [ $? -eq 1 ]; } |
  LAYOUT_ROOT=$root LAYOUT_EDGES=$edges LAYOUT_ENTRIES=$entries LAYOUT_WIDGET_FREE=$widget_free \
  LAYOUT_LAYERED=$layered LAYOUT_LAYERS=$layers \
  LAYOUT_WIDGET_ALLOWED=$widget_allowed perl -e '
use strict;
use warnings;
use File::Find;

my $root = $ENV{LAYOUT_ROOT};
my %edges;
for (split /\n/, $ENV{LAYOUT_EDGES}) {
    my ($area, @to) = split;
    $edges{$area} = { map { $_ => 1 } @to } if defined $area;
}
my %entries;
for (split /\n/, $ENV{LAYOUT_ENTRIES}) {
    my ($area, @hdrs) = split;
    $entries{$area} = { map { $_ => 1 } @hdrs } if defined $area;
}
my $layered = $ENV{LAYOUT_LAYERED};
my %layers;
for (split /\n/, $ENV{LAYOUT_LAYERS}) {
    my ($folder, @to) = split;
    $layers{$folder} = { map { $_ => 1 } @to } if defined $folder;
}
my %widgetFree = map { $_ => 1 } split " ", $ENV{LAYOUT_WIDGET_FREE};
my %widgetAllowed = map { $_ => 1 } split " ", $ENV{LAYOUT_WIDGET_ALLOWED};

# Qt'"'"'s include folder (the one holding QtWidgets).
my ($qt) = map { s{/QtWidgets$}{}r } grep { -d } glob("/usr/include/QtWidgets /usr/include/*/QtWidgets /usr/include/*/*/QtWidgets");
print STDERR "layout: Qt headers not found, widget headers are not checked\n" unless $qt;

# Where each bare header name of the root lives (the first one found).
my %home;
find({ no_chdir => 1, wanted => sub { $home{ s{.*/}{}r } //= $_ if -f } }, $root);

# The folder of each bare header name of the layered library.
my %layerOf;
for (glob("$layered/*/*")) {
    $layerOf{$2} //= $1 if m{^\Q$layered\E/([^/]+)/([^/]+)$};
}

# A path without "." and ".." parts (the files need not exist).
sub norm {
    my @out;
    for (split m{/}, shift) {
        next if $_ eq "" || $_ eq ".";
        if ($_ eq ".." && @out && $out[-1] ne "..") { pop @out } else { push @out, $_ }
    }
    return join "/", @out;
}
# The area of a path under the root ("shell" at its top level); undef elsewhere.
sub area {
    my ($rest) = $_[0] =~ m{^\Q$root\E/(.+)$} or return undef;
    return $rest =~ m{^([^/]+)/} ? $1 : "shell";
}

my $fail = 0;
sub offend { print "$_[0]\n"; $fail = 1 }

while (my $entry = <STDIN>) {
    chomp $entry;
    my ($file, $line, $text) = split /:/, $entry, 3;
    if ($file =~ m{^\Q$layered\E/([^/]+)/}) {
        my $from = $1;
        next unless $layers{$from} && $text =~ /#\s*include\s*"([^"\/]*)"/;
        my $inc = $1;
        my $to = $layerOf{$inc};
        offend("$file:$line: $from/ is below $to/: \"$inc\"")
            if defined $to && $to ne $from && !$layers{$from}{$to};
        next;
    }
    my $from = area($file);
    if ($text =~ /#\s*include\s*"([^"]*)"/) {
        my $inc = $1;
        # Where the include lands: beside the file (a ../ spelling) or under the root.
        my $dir = $file =~ m{^(.*)/} ? $1 : ".";
        my $here = norm("$dir/$inc");
        my $under = norm("$root/$inc");
        my $target;
        if (-f $here && $here ne $under && $here =~ m{^\Q$root\E/}) {
            $target = $here;
        } elsif (-f $under) {
            $target = $under;
        } elsif ($inc !~ m{/} && defined $home{$inc}) {
            offend("$file:$line: include lacks its folder: \"$inc\"");
            $target = $home{$inc};
        }
        # Otherwise another library'"'"'s header.
        next unless defined $target && defined $from;
        my $to = area($target);
        next if $to eq $from;
        if ($edges{$from} && !$edges{$from}{$to} && !$edges{$from}{"*"}) {
            offend("$file:$line: $from/ includes a header outside " .
                   join(", ", map { "$_/" } sort keys %{ $edges{$from} }) . ": \"$inc\"");
        } elsif ($from ne "shell" && $entries{$to} && !$entries{$to}{ $target =~ s{.*/}{}r }) {
            offend("$file:$line: $from/ includes a header of $to/ that is not one of its entry headers (" .
                   join(", ", sort keys %{ $entries{$to} }) . "): \"$inc\"");
        }
    } elsif (defined $from && $widgetFree{$from} && $qt &&
             $text =~ m{#\s*include\s*<(?:Qt[A-Za-z]*/)?([^>]*)>}) {
        my $hdr = $1;
        offend("$file:$line: $from/ includes a widget or OpenGL header: <$hdr>")
            if (-e "$qt/QtWidgets/$hdr" || -e "$qt/QtOpenGL/$hdr") && !$widgetAllowed{$hdr};
    }
}
print "layout: ok\n" unless $fail;
exit $fail;
'
