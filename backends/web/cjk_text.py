"""Prints every character of the given files that DejaVu Sans has no glyph for (the Japanese
of the catalogues and of the language menu), once each, for the page's subset of the second
font."""
import sys

seen = set()
for name in sys.argv[1:]:
    with open(name, encoding='utf-8') as f:
        seen.update(c for c in f.read() if ord(c) >= 0x2E80)
sys.stdout.write(''.join(sorted(seen)) + '\n')
