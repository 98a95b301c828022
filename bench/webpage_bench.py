#!/usr/bin/python3
"""The browsable web page's figures, each a ratio to a reference taken in
the same run, in Debian's headless Chromium driven by Selenium:

  size      the page of LIBRARY with every detail, against the CSV of the
            same files (target 1.2)
  first     first rows on screen, against Chromium's load of the printable
            HTML page of the same listing (target 2)
  million   first rows of the page of MILLION, against those of LIBRARY's
            page (target 10)
  search    a search of MILLION's page until its results are on screen,
            against a plain indexOf scan of the names array in the same
            page (target 3)

    webpage_bench.py TABULON-LIST LIBRARY MILLION [REPETITIONS]

Each figure is the median of REPETITIONS (default 5), each in a fresh tab.
"""

import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests',
                                'support', 'readers'))
import browse_page  # noqa: E402

EVERY_DETAIL = 'size,date,duration,bitrate,title,artist,album,track'


def write(program, folder, form, out):
    """tabulon-list's listing of every file below `folder` in a format."""
    subprocess.run([program, '--format', form, '--recursive', '--pattern', '*',
                    '--details', EVERY_DETAIL, '-o', out,
                    os.path.basename(folder)],
                   cwd=os.path.dirname(os.path.abspath(folder)), check=True,
                   timeout=1800)
    return os.path.getsize(out)


# From the start of the navigation until the first frame after the load:
# the printable page is on screen then, and the browsable page's rows.
FIRST_FRAME = """
    const done = arguments[arguments.length - 1];
    requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));"""


def first_rows(browser, page):
    browser.driver.get('about:blank')
    browser.driver.get('file://' + page)
    return browser.driver.execute_async_script(FIRST_FRAME)


SEARCH = """
    const [text, done] = arguments;
    const root = document.documentElement;
    const wait = () => root.dataset.indexed === 'true' ? go() : setTimeout(wait, 50);
    function go() {
      root.dataset.searched = '';
      const start = performance.now();
      const q = document.getElementById('query');
      q.value = text;
      document.getElementById('search').dispatchEvent(
          new Event('submit', {cancelable: true}));
      const seen = () => {
        if (!root.dataset.searched) return setTimeout(seen, 1);
        requestAnimationFrame(() => setTimeout(() => {
          const ours = performance.now() - start;
          // The reference: the names in one array, scanned with indexOf.
          const data = JSON.parse(document.getElementById('listing').textContent);
          const names = [];
          for (const node of data.nodes) {
            for (const file of node[2] || []) names.push(file[0].toLowerCase());
          }
          const t0 = performance.now();
          const found = [];
          for (let i = 0; i < names.length; i++) {
            if (names[i].indexOf(text) >= 0) found.push(i);
          }
          const scan = performance.now() - t0;
          done([ours, scan, found.length,
                document.getElementById('totals').textContent]);
        }, 0));
      };
      seen();
    }
    wait();"""


def median(values):
    return statistics.median(values)


def line(name, ours, reference, target):
    ratio = ours / reference if reference else float('inf')
    verdict = 'met' if ratio <= target else 'MISSED'
    print('%-34s %12.1f %12.1f %7.2f  (%g) %s' % (
        name, ours, reference, ratio, target, verdict))
    return ratio <= target


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    program, library, million = (os.path.abspath(a) for a in sys.argv[1:4])
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    if not browse_page.available():
        sys.exit('Chromium, chromedriver or Selenium is not installed')
    work = tempfile.mkdtemp(prefix='tabulon-webpage-bench-')
    pages = {}
    sizes = {}
    for key, folder, form in [('page', library, 'webpage'),
                              ('csv', library, 'csv'),
                              ('printable', library, 'html'),
                              ('million', million, 'webpage')]:
        pages[key] = os.path.join(work, key + ('.csv' if form == 'csv' else '.html'))
        sizes[key] = write(program, folder, form, pages[key])
    times = {'page': [], 'printable': [], 'million': [], 'search': [], 'scan': []}
    with browse_page.Browser(seconds=3600, width=1200, height=800) as browser:
        browser.driver.set_script_timeout(600)
        browser.driver.set_page_load_timeout(600)
        # Going round the measures, so each ratio's two sides share minutes.
        for _ in range(repetitions):
            for key in ('printable', 'page', 'million'):
                times[key].append(first_rows(browser, pages[key]))
            ours, scan, found, totals = browser.driver.execute_async_script(
                SEARCH, '07')
            times['search'].append(ours)
            times['scan'].append(scan)
    print('%-34s %12s %12s %7s  %s' % ('measure', 'ours', 'reference', 'ratio',
                                       '(target)'))
    met = [
        line('size: page vs CSV (bytes)', sizes['page'], sizes['csv'], 1.2),
        line('first rows vs printable load (ms)', median(times['page']),
             median(times['printable']), 2),
        line('first rows: 1M vs 120k (ms)', median(times['million']),
             median(times['page']), 10),
        line('search 1M vs indexOf scan (ms)', median(times['search']),
             median(times['scan']), 3),
    ]
    print('search for "07": %s; %d of %d targets met' % (totals, sum(met), len(met)))
    for path in pages.values():
        os.remove(path)
    os.rmdir(work)


if __name__ == '__main__':
    main()
