"""The editions that keep pictures of their own under resources/image/customer/<key>/, and each one's
colour (the built-in edition first)."""

EDITION_COLOURS = {'vrelholvik': (18, 163, 138), 'sorbatalk': (57, 124, 67)}
