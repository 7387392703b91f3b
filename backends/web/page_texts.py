"""Prints the page's own words in every language of po/LINGUAS as one JSON object, code to
{English: translation}, for the page's table (see stamp_site.cmake). Each catalogue is
compiled with msgfmt --check first, so that a text that lost one of its %s or %d, or a
catalogue that does not compile, stops the build instead of reaching a player.
    page_texts.py MSGFMT LINGUAS PO_DIR"""
import gettext
import io
import json
import subprocess
import sys

msgfmt, linguas, po_dir = sys.argv[1:4]
table = {}
with open(linguas, encoding='utf-8') as f:
    codes = [line.strip() for line in f if line.strip() and not line.startswith('#')]
for code in codes:
    mo = subprocess.run([msgfmt, '--check', '-o', '-', f'{po_dir}/{code}.po'], capture_output=True)
    if mo.returncode != 0:
        sys.exit(f'page_texts: {po_dir}/{code}.po does not compile:\n' + mo.stderr.decode())
    words = gettext.GNUTranslations(io.BytesIO(mo.stdout))._catalog
    table[code] = {k: v for k, v in sorted(words.items()) if isinstance(k, str) and k and v}
# Written into the page's script: no translation may close the script early.
sys.stdout.write(json.dumps(table, ensure_ascii=False, sort_keys=True).replace('<', '\\u003c'))
