#!/usr/bin/python3
"""The browsable page of tabulon-list --format webpage in Debian's headless
Chromium, driven by Selenium through chromedriver: folders, sorting,
search, the place kept in the fragment, export, keyboard, print and the
colour schemes, on a real folder tree; no request and no console message.

    browse_test.py TABULON-LIST [SCREENSHOT-FOLDER]
"""

import base64
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'support',
                                'readers'))
import browse_page  # noqa: E402

PROGRAM = None
SHOTS = None
# Size and time of each file of the library, so sorts have something to sort.
LIBRARY = {
    'Music/Alpha/01 Intro.mp3': (1000, 1700000300),
    'Music/Alpha/02 Song.mp3': (3000, 1700000100),
    'Music/Alpha/10 Finale.mp3': (2000, 1700000200),
    'Music/Alpha/notes.txt': (10, 1700000000),
    'Music/Beta/Gamma/deep.FLAC': (5000, 1700000000),
    'Music/Beta/Gamma/Finale again.ogg': (7, 1700000000),
    'Music/Empty/': None,
}
# More rows than the window shows at once.
LONG_FOLDER = ['Music/Many/track %03d.mp3' % i for i in range(100)]
HOSTILE_FOLDER = 'Music/</script>'  # a folder "<" holding "script>"
HOSTILE_NAMES = [
    '"double" and \'single\'.mp3',
    'back\\slash\\.mp3',
    'line\u2028sep\u2029para.mp3',
    '<img src=x onerror="window.__ran=1">.mp3',
    '<script>window.__ran=2;<\\script>.mp3',
    '<!--<script>.mp3',
    '=HYPERLINK("https:example.invalid").mp3',
]
NOT_UTF8 = b'raw \xff byte.mp3'


def make_library(root):
    for path, details in LIBRARY.items():
        full = os.path.join(root, path)
        if details is None:
            os.makedirs(full, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'wb') as f:
            f.write(b'x' * details[0])
        os.utime(full, (details[1], details[1]))
    for path in LONG_FOLDER:
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        open(os.path.join(root, path), 'wb').close()
    hostile = os.path.join(root, HOSTILE_FOLDER)
    os.makedirs(hostile)
    for name in HOSTILE_NAMES:
        open(os.path.join(hostile, name), 'wb').close()
    open(os.path.join(os.fsencode(hostile), NOT_UTF8), 'wb').close()


class BrowsablePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='tabulon-webpage-')
        make_library(cls.work)
        cls.page = os.path.join(cls.work, 'page.html')
        subprocess.run([PROGRAM, '--format', 'webpage', '--pattern', '*',
                        '--recursive', '--details', 'size,date', '-o', cls.page,
                        'Music'], cwd=cls.work, check=True, timeout=60)
        cls.music = os.path.realpath(os.path.join(cls.work, 'Music')) + '/'
        cls.browser = browse_page.Browser(seconds=240)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.b = self.browser
        self.b.load(self.page)

    def tearDown(self):
        # Every test: nothing asked of anything outside, nothing said.
        self.b.collect_logs()
        requests = [u for u in self.b.requests if not u.startswith('blob:')]
        self.assertEqual(requests, [])
        self.assertEqual(self.b.messages, [])
        self.assertFalse(self.b.script_ran())
        self.b.requests.clear()
        self.b.messages.clear()

    def shot(self, name):
        if SHOTS:
            self.b.driver.save_screenshot(os.path.join(SHOTS, name + '.png'))

    def where(self):
        return self.b.run("return document.getElementById('where').textContent")

    def totals(self):
        return self.b.run("return document.getElementById('totals').textContent")

    def test_folders_open_with_their_files_in_the_listing_order(self):
        self.assertEqual(self.where(), self.music)  # the first listed folder
        tree = self.b.tree()
        for name in ['Music', 'Alpha', 'Beta', 'Empty', '<']:
            self.assertIn(name, tree)
        self.b.click_node('Alpha')
        self.assertEqual(self.where(), self.music + 'Alpha/')
        rows = self.b.table()
        self.assertEqual([r[:2] for r in rows], [
            ['01 Intro.mp3', '1.0 kB'], ['02 Song.mp3', '3.0 kB'],
            ['10 Finale.mp3', '2.0 kB'], ['notes.txt', '10 bytes']])
        # Local time to the minute, as the listing shows it.
        self.assertEqual(rows[0][2], self.b.run(
            "return new Date(1700000300e3).toLocaleString('sv').slice(0, 16)"))
        self.assertIn('This folder: 4 files, 6.0 kB', self.totals())
        self.assertIn('All: 114 files, 11.0 kB', self.totals())
        self.shot('folder')

    def test_every_column_sorts_both_ways(self):
        self.b.click_node('Alpha')
        cases = [
            ('Size', ['notes.txt', '01 Intro.mp3', '10 Finale.mp3', '02 Song.mp3']),
            ('Size', ['02 Song.mp3', '10 Finale.mp3', '01 Intro.mp3', 'notes.txt']),
            ('Date', ['notes.txt', '02 Song.mp3', '10 Finale.mp3', '01 Intro.mp3']),
            ('Date', ['01 Intro.mp3', '10 Finale.mp3', '02 Song.mp3', 'notes.txt']),
            # Digit runs as numbers: 2 before 10.
            ('Name', ['01 Intro.mp3', '02 Song.mp3', '10 Finale.mp3', 'notes.txt']),
            ('Name', ['notes.txt', '10 Finale.mp3', '02 Song.mp3', '01 Intro.mp3']),
        ]
        for column, names in cases:
            self.b.click('#head button', column)
            self.assertEqual(self.b.names(), names, column)
        self.assertIn('sort=-name', self.b.driver.current_url)

    def test_search_finds_by_text_and_wildcard_and_opens_the_folder(self):
        def search(text, kind='both', scope='all'):
            self.b.run("""
                const [text, kind, scope] = arguments;
                document.documentElement.dataset.searched = '';
                document.getElementById('kind').value = kind;
                document.getElementById('scope').value = scope;
                const q = document.getElementById('query');
                q.value = text;
                q.dispatchEvent(new Event('input'));""", text, kind, scope)
            self.b.wait_for("return document.documentElement.dataset.searched")
            return sorted(row[0] for row in self.b.table())

        cases = [
            # Letter case ignored; text anywhere; wildcards over the name.
            ('FINALE', 'both', 'all', ['10 Finale.mp3', 'Finale again.ogg']),
            ('*.flac', 'both', 'all', ['deep.FLAC']),
            ('?? *.mp3', 'files', 'all', ['01 Intro.mp3', '02 Song.mp3', '10 Finale.mp3']),
            ('*.txt;*.ogg', 'files', 'all', ['Finale again.ogg', 'notes.txt']),
            ('a', 'folders', 'all', ['Alpha', 'Beta', 'Gamma', 'Many']),
            ('script', 'both', 'all', ['<!--<script>.mp3',
                                       '<script>window.__ran=2;<\\script>.mp3', 'script>']),
            ('nothing like it', 'both', 'all', []),
        ]
        for text, kind, scope, found in cases:
            self.assertEqual(search(text, kind, scope), found, text)
        # Within the chosen folder and below it only.
        self.b.click_node('Beta')
        self.assertEqual(search('finale', 'files', 'here'), ['Finale again.ogg'])
        self.b.run("document.getElementById('scope').value = 'all'")

        self.assertEqual(search('finale'), ['10 Finale.mp3', 'Finale again.ogg'])
        self.assertIn('2 found', self.totals())
        # Each result shows its folder, and opens it.
        rows = self.b.table()
        self.assertEqual(rows[0][:2], ['10 Finale.mp3', self.music + 'Alpha/'])
        self.shot('search')
        self.b.click('#rows .row .name', '10 Finale.mp3')
        self.assertEqual(self.where(), self.music + 'Alpha/')
        self.assertEqual(self.b.run(
            "return document.querySelector('#rows .row.current .name').textContent"),
            '10 Finale.mp3')
        self.assertEqual(self.b.run("return document.getElementById('query').value"), '')

    def test_a_reload_returns_to_the_place_in_the_fragment(self):
        self.b.click_node('Beta', 'Gamma')
        self.b.click('#head button', 'Size')
        url = self.b.driver.current_url
        self.assertIn('#folder=', url)
        self.b.driver.refresh()
        self.b.wait_for("return document.documentElement.dataset.ready === 'true'")
        self.assertEqual(self.where(), self.music + 'Beta/Gamma/')
        self.assertEqual(self.b.names(), ['Finale again.ogg', 'deep.FLAC'])
        # A link to a search opens the search; Back returns to the folder.
        self.b.load(self.page, '#q=song&kind=files')
        self.b.wait_for("return document.documentElement.dataset.searched")
        self.assertEqual(self.b.names(), ['02 Song.mp3'])
        self.assertEqual(self.b.run("return document.getElementById('kind').value"),
                         'files')
        self.b.load(self.page, '#folder=' + self.music.replace('/', '%2F') + '%3C%2Fscript%3E%2F')
        self.assertEqual(self.where(), self.music + '</script>/')
        self.b.click_node('Alpha')
        self.b.driver.back()
        self.b.wait_for("return document.getElementById('where').textContent"
                        ".endsWith('</script>/')")
        # An address edited by hand moves too.
        self.b.run("location.hash = '#folder=' + encodeURIComponent(arguments[0])",
                   self.music + 'Beta/')
        self.b.wait_for("return document.getElementById('where').textContent"
                        ".endsWith('/Music/Beta/')")

    def test_the_keyboard_moves_in_the_tree_and_finds(self):
        self.b.click_node('Alpha')
        tree = self.b.tree()
        self.b.keys('\ue013')  # up: the folder before, whatever it is
        self.assertEqual(self.where(), self.music + tree[tree.index('Alpha') - 1] + '/')
        self.b.click_node('Beta')
        self.b.keys('\ue014')  # right opens it
        self.assertIn('Gamma', self.b.tree())
        self.b.keys('\ue014')  # right again: into Gamma
        self.assertEqual(self.where(), self.music + 'Beta/Gamma/')
        self.b.keys('\ue012')  # left: back to Beta
        self.assertEqual(self.where(), self.music + 'Beta/')
        self.b.keys('\ue012')  # left: Beta closes
        self.assertNotIn('Gamma', self.b.tree())
        self.b.keys('\ue015')  # down: the folder after
        self.assertEqual(self.where(), self.music + tree[tree.index('Beta') + 1] + '/')
        self.b.click_node('Alpha')
        self.b.keys('\ue007', '\ue015')  # Enter: into the files; down
        self.assertEqual(self.b.run("return document.activeElement.id"), 'rows')
        self.assertEqual(self.b.run(
            "return document.querySelector('#rows .row.current .name').textContent"),
            '02 Song.mp3')
        self.b.keys('/')
        self.assertEqual(self.b.run("return document.activeElement.id"), 'query')
        self.b.keys('intro', '\ue007')  # Enter: search, first result chosen
        self.b.wait_for("return document.documentElement.dataset.searched")
        self.b.keys('\ue007')  # Enter on the result opens its folder
        self.assertEqual(self.where(), self.music + 'Alpha/')

    def test_export_visible_gives_the_rows_shown(self):
        self.b.click_node('Alpha')
        self.b.click('#head button', 'Size')
        data = self.b.download('export-csv', 'Alpha.csv').decode()
        rows = list(csv.reader(io.StringIO(data, newline='')))
        self.assertEqual(rows[0], ['folder', 'name', 'size', 'modified'])
        self.assertEqual([r[1:3] for r in rows[1:]], [
            ['notes.txt', '10'], ['01 Intro.mp3', '1000'],
            ['10 Finale.mp3', '2000'], ['02 Song.mp3', '3000']])
        self.assertEqual(rows[2], [self.music + 'Alpha/', '01 Intro.mp3', '1000',
                                   '2023-11-14T22:18:20Z'])
        self.assertTrue(data.endswith('\r\n'))
        text = self.b.download('export-text', 'Alpha.txt').decode()
        lines = text.splitlines()
        self.assertEqual(lines[0], self.music + 'Alpha/')
        self.assertEqual(lines[1], 'Name\tFolder\tSize\tDate')
        self.assertTrue(lines[2].startswith('notes.txt\t' + self.music + 'Alpha/\t10 bytes\t'))
        self.assertIn('4 files', lines[-1])
        # A name a spreadsheet would run as a formula is exported as text.
        self.b.load(self.page, '#q=hyperlink')
        self.b.wait_for("return document.documentElement.dataset.searched")
        rows = list(csv.reader(io.StringIO(
            self.b.download('export-csv', 'search.csv').decode(), newline='')))
        self.assertEqual(rows[1][1], '\'=HYPERLINK("https:example.invalid").mp3')

    def test_hostile_names_show_as_text_and_run_nothing(self):
        self.b.click_node('<', 'script>')
        self.assertEqual(self.where(), self.music + '</script>/')
        expected = sorted(HOSTILE_NAMES + [NOT_UTF8.decode(errors='replace')])
        self.assertEqual(sorted(self.b.names()), expected)
        self.shot('hostile')
        # The page holds no '<' inside its data, nor a raw line separator.
        with open(self.page, 'rb') as f:
            page = f.read()
        data = re.search(rb'<script type="application/json" id="listing">(.*?)</script>',
                         page, re.S).group(1)
        self.assertNotIn(b'<', data)
        self.assertNotIn('\u2028'.encode(), data)

    def test_a_long_folder_scrolls_and_prints_every_row(self):
        self.b.click_node('Many')
        shown = self.b.names()
        self.assertEqual(shown[0], 'track 000.mp3')
        self.assertLess(len(shown), 100)  # only what is on screen is made
        self.b.run("const r = document.getElementById('rows'); r.scrollTop = r.scrollHeight;")
        self.b.wait_for("return Array.from(document.querySelectorAll('#rows .name'))"
                        ".some(c => c.textContent === 'track 099.mp3')")
        self.shot('long-folder')
        # Chromium's own printing: every row, without the tree or the controls.
        pdf = os.path.join(self.work, 'printed.pdf')
        with open(pdf, 'wb') as f:
            f.write(base64.b64decode(self.b.driver.print_page()))
        text = subprocess.run(['pdftotext', '-layout', pdf, '-'], check=True, timeout=60,
                              capture_output=True, text=True).stdout
        printed = re.findall(r'track \d{3}\.mp3', text)
        self.assertEqual(printed, ['track %03d.mp3' % i for i in range(100)])
        self.assertEqual(text.split()[0], self.music + 'Many/')
        self.assertNotIn('Export', text)
        self.assertNotIn('Alpha', text)
        self.assertIn('This folder: 100 files', text)

    def test_dark_follows_the_browser(self):
        self.b.click_node('Alpha')
        light = self.b.run("return getComputedStyle(document.body).backgroundColor")
        self.b.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
        dark = self.b.run("return getComputedStyle(document.body).backgroundColor")
        self.assertEqual(light, 'rgb(255, 255, 255)')
        self.assertNotEqual(dark, light)
        self.shot('dark')
        self.b.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})


class WithoutScript(unittest.TestCase):
    def test_the_page_says_it_needs_javascript(self):
        work = tempfile.mkdtemp(prefix='tabulon-webpage-')
        try:
            make_library(work)
            page = os.path.join(work, 'page.html')
            subprocess.run([PROGRAM, '--format', 'webpage', '-o', page, 'Music'],
                           cwd=work, check=True, timeout=60)
            with browse_page.Browser(seconds=120, script=False) as b:
                b.driver.get('file://' + page)
                b.page_url = 'file://' + page
                body = b.driver.find_element('tag name', 'body').text
                self.assertIn('This page needs JavaScript', body)
                # Nothing of the browsing shows; the data stays in the file.
                self.assertFalse(b.driver.find_element('id', 'main').is_displayed())
                b.collect_logs()
                self.assertEqual(b.requests, [])
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv[1])
    SHOTS = sys.argv[2] if len(sys.argv) > 2 else None
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
    if not browse_page.available():
        print('Chromium, chromedriver or Selenium is not installed')
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
