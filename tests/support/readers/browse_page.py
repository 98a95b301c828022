#!/usr/bin/python3
"""Drives a Tabulon browsable page in Debian's headless Chromium through
chromedriver and Selenium; records every request and console message.

As a program:  browse_page.py names PAGE.html
prints, for each folder of the page's tree in order, "F <hex path>" and
then "N <hex name>" for each file the page shows in it, as UTF-8 in hex;
then "REQ <url>" for each request the page made besides its own file,
"LOG <text>" for each console message, and "RAN" if a name ran as script.
"""

import json
import os
import shutil
import signal
import sys
import tempfile
import time

CHROMIUM = '/usr/bin/chromium'
DRIVER = '/usr/bin/chromedriver'


def available():
    if not (os.path.exists(CHROMIUM) and os.path.exists(DRIVER)):
        return False
    try:
        import selenium  # noqa: F401
    except ImportError:
        return False
    return True


class Browser:
    """One headless Chromium with a fresh profile; closed on exit, on an
    error, and when the alarm given as `seconds` goes off."""

    def __init__(self, seconds=240, width=1200, height=800, script=True):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.folder = tempfile.mkdtemp(prefix='tabulon-browser-')
        self.downloads = os.path.join(self.folder, 'downloads')
        os.mkdir(self.downloads)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ['--headless=new', '--disable-gpu', '--no-first-run',
                         '--disable-background-networking',
                         '--disable-component-update', '--disable-sync',
                         '--hide-scrollbars', '--lang=en-US',
                         '--window-size=%d,%d' % (width, height),
                         '--user-data-dir=' + os.path.join(self.folder, 'profile')]:
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        if not script:
            options.add_argument('--blink-settings=scriptEnabled=false')
        options.set_capability('goog:loggingPrefs',
                               {'browser': 'ALL', 'performance': 'ALL'})
        signal.signal(signal.SIGALRM, self._timed_out)
        signal.alarm(seconds)
        self.driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        self.driver.set_page_load_timeout(60)
        self.driver.set_script_timeout(60)
        self.driver.execute_cdp_cmd('Page.setDownloadBehavior', {
            'behavior': 'allow', 'downloadPath': self.downloads})
        self.requests = []
        self.messages = []

    def _timed_out(self, *_):
        self.close()
        raise TimeoutError('the browser took too long')

    def close(self):
        signal.alarm(0)
        driver, self.driver = getattr(self, 'driver', None), None
        if driver is not None:
            try:
                driver.quit()
            except Exception:  # noqa: BLE001 - closing whatever is left
                pass
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def load(self, path, fragment=''):
        self.page_url = 'file://' + os.path.abspath(path)
        # From a blank page, so that the same page loads anew.
        self.driver.get('about:blank')
        self.driver.get_log('performance')
        self.driver.get(self.page_url + fragment)
        self.wait_for("return document.documentElement.dataset.ready === 'true'")

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_for(self, script, *args, seconds=30):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.run(script, *args):
                return
            time.sleep(0.02)
        raise AssertionError('never came true: ' + script)

    def collect_logs(self):
        """Gathers the requests and console messages since the last call."""
        for entry in self.driver.get_log('performance'):
            message = json.loads(entry['message'])['message']
            if message['method'] == 'Network.requestWillBeSent':
                params = message['params']
                url = params['request']['url']
                # The page's own requests; the browser's own pages aside.
                if params.get('documentURL', '').split('#')[0] == self.page_url \
                        and url.split('#')[0] != self.page_url:
                    self.requests.append(url)
        for entry in self.driver.get_log('browser'):
            self.messages.append(entry['message'])

    def click(self, selector, text=None):
        """Clicks the element of `selector` whose text is `text`."""
        from selenium.webdriver.common.by import By
        for element in self.driver.find_elements(By.CSS_SELECTOR, selector):
            if text is None or element.text == text or \
                    element.get_attribute('textContent') == text:
                element.click()
                return
        raise AssertionError('no %s reading %r' % (selector, text))

    def click_node(self, *names):
        """Clicks each folder of the tree in turn, opening those before
        the last."""
        from selenium.webdriver.common.by import By
        for at, name in enumerate(names):
            for element in self.driver.find_elements(By.CSS_SELECTOR, '#tree .node'):
                label = element.find_element(By.CSS_SELECTOR, '.label')
                if label.get_attribute('textContent') == name:
                    closed = element.get_attribute('aria-expanded') == 'false'
                    label.click()
                    break
            else:
                raise AssertionError('no folder %r in the tree' % name)
            if at + 1 < len(names) and closed:
                self.driver.find_elements(By.CSS_SELECTOR, '#tree .node.current .twist')[0].click()

    def keys(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(*keys).perform()

    def table(self):
        """The rows on screen, each a list of its cells' texts."""
        return self.run("""
            return Array.from(document.querySelectorAll('#rows .row'), r =>
                Array.from(r.children, c => c.textContent));""")

    def names(self):
        return [row[0] for row in self.table()]

    def tree(self):
        return self.run("""
            return Array.from(document.querySelectorAll('#tree .node .label'),
                              l => l.textContent);""")

    def download(self, button, name, seconds=20):
        """Clicks the export button and returns the file it saved."""
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))
        self.click('#' + button)
        path = os.path.join(self.downloads, name)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if os.path.exists(path) and not any(
                    f.endswith('.crdownload') for f in os.listdir(self.downloads)):
                with open(path, 'rb') as f:
                    return f.read()
            time.sleep(0.05)
        raise AssertionError('no download %s; saw %s' % (
            name, os.listdir(self.downloads)))

    def script_ran(self):
        """Whether anything from the data ran or made an element."""
        return self.run("""
            return window.__ran !== undefined ||
                document.scripts.length !== 2 ||
                document.querySelector('img, iframe, object, embed, svg') !== null;""")


def dump_names(page):
    with Browser(height=4000) as browser:
        browser.load(page, '')
        out = []
        # Every folder open, by the tree's key for it, on each root.
        for index in range(len(browser.tree())):
            label = browser.run(
                "return document.querySelectorAll('#tree .node')[arguments[0]]", index)
            if label.get_attribute('aria-level') == '1':
                label.click()
                browser.keys('*')
        count = browser.run("return document.querySelectorAll('#tree .node').length")
        for index in range(count):
            browser.run("document.querySelectorAll('#tree .node .label')[arguments[0]].click()",
                        index)
            path = browser.run("return document.getElementById('where').textContent")
            out.append('F ' + path.encode().hex())
            for name in browser.names():
                out.append('N ' + (name.encode().hex() or '-'))
        browser.collect_logs()
        out += ['REQ ' + url for url in browser.requests]
        out += ['LOG ' + m.replace('\n', ' ') for m in browser.messages]
        if browser.script_ran():
            out.append('RAN')
        print('\n'.join(out))


if __name__ == '__main__':
    if len(sys.argv) != 3 or sys.argv[1] != 'names':
        sys.exit('usage: browse_page.py names PAGE.html')
    if not available():
        sys.exit(77)
    dump_names(sys.argv[2])
