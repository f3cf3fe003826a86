#!/usr/bin/python3
"""The exported web site in a real browser (Debian's headless chromium).

usage: site_test.py TXHC TXVIEW HELPFILE FIXTURE_SOURCE

Exports the bundled help and the fixture once, then checks every page:
the text and colours of its 25 x 80 grid read back from the browser's DOM
against the viewer's dump of the same screen; screenshots at 100 % and
200 % against a rendering of that dump in the same font; the grid without
seams at 125 % and 150 %; no broken link and every screen reachable from
index.html; a tour through the links visiting the screens the viewer
visits with the same key script; the search box against txview --search;
--background over a TXSAVE capture."""
import html.parser, http.server, json, os, re, socketserver, subprocess, sys, tempfile, threading
from PIL import Image, ImageDraw, ImageFont

TXHC, TXVIEW, HELPFILE, FIXTURE = sys.argv[1:5]
FONT = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf"
PALETTE = ["000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
           "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff"]
GRID_AT = 16  # CSS pixels from the page's top left to the grid
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, text=True, **kw)


def chromium(*args, timeout=120):
    # A profile of the test's own, and no requests to any other site.
    return run("chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--no-first-run", "--disable-extensions", "--disable-background-networking",
               f"--user-data-dir={work}/profile", *args, timeout=timeout)


def viewer_dump(helpfile, screen=None, keys=""):
    """The viewer's screen: 25 text lines and 25 x 80 attributes."""
    folder = os.path.dirname(os.path.abspath(helpfile))
    out = os.path.join(work, "dump")
    args = [TXVIEW, "--no-mouse", "--keys", keys, "--dump", out, os.path.abspath(helpfile)]
    if screen is not None:
        args.append(str(screen))
    run(*args, cwd=folder)
    lines = open(out, encoding="utf-8").read().split("\n")
    text = lines[0:25]
    attrs = [[int(row[2 * c:2 * c + 2], 16) for c in range(80)] for row in lines[26:51]]
    return text, attrs


def export(kind, folder, source, *more):
    r = run(TXHC, kind, folder, source, *more)
    check(r.returncode == 0, f"txhc {kind} {source}: {r.stderr}")


def page_list(folder):
    """Screen number -> page file, from index.html's list."""
    index = open(os.path.join(folder, "index.html"), encoding="utf-8").read()
    return {int(n): href for n, href in re.findall(r'<tr><td>(\d+)</td><td><a href="([^"]+)"', index)}


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.refs = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.refs.append(value)


def check_links(folder, pages):
    reached, todo = set(), ["index.html"]
    while todo:
        page = todo.pop()
        if page in reached:
            continue
        reached.add(page)
        parser = Links()
        parser.feed(open(os.path.join(folder, page), encoding="utf-8").read())
        for ref in parser.refs:
            check(not re.match(r"^[a-z]+:", ref) and not ref.startswith("//"), f"{page}: {ref} leaves the site")
            check(os.path.exists(os.path.join(folder, ref)), f"{page}: broken link {ref}")
            if ref.endswith(".html"):
                todo.append(ref)
    for n, page in pages.items():
        check(page in reached, f"screen {n} ({page}) is not reachable from index.html")
    css = open(os.path.join(folder, "site.css"), encoding="utf-8").read()
    for ref in re.findall(r'url\("([^"]+)"\)', css):
        check(os.path.exists(os.path.join(folder, ref)), f"site.css: broken link {ref}")


# The harness reads each page's grid out of the browser: its text, and each
# character's colours as the browser computes them.
HARNESS = """<!DOCTYPE html><html><body><pre id="out"></pre>%s<script>
window.onload = function () {
  var result = [];
  document.querySelectorAll("iframe").forEach(function (frame) {
    var doc = frame.contentDocument, grid = doc.querySelector("pre.screen"), cells = [];
    var walk = doc.createTreeWalker(grid, NodeFilter.SHOW_TEXT);
    while (walk.nextNode()) {
      var style = getComputedStyle(walk.currentNode.parentElement);
      for (var ch of walk.currentNode.data) if (ch !== "\\n") cells.push([style.color, style.backgroundColor]);
    }
    result.push({page: frame.getAttribute("src"), text: grid.textContent, cells: cells});
  });
  document.getElementById("out").textContent = JSON.stringify(result);
};
</script></body></html>"""


harnesses = []


def harness_url(page):
    """The address of a harness page, each under a name of its own so that
    the browser's cache never gives an earlier one."""
    harnesses.append(page)
    name = f"harness-{len(harnesses)}.html"
    open(os.path.join(work, name), "w").write(page)
    return f"{base}/{name}"


def hex_of(css):
    return "".join("%02x" % int(v) for v in re.findall(r"\d+", css)[:3])


def serve(root):
    handler = lambda *a: http.server.SimpleHTTPRequestHandler(*a, directory=root)
    server = socketserver.TCPServer(("127.0.0.1", 0), handler)
    server.log_message = lambda *a: None
    http.server.SimpleHTTPRequestHandler.log_message = lambda *a: None
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def dom_grids(site, pages):
    frames = "".join(f'<iframe src="{site}/{p}"></iframe>' for p in pages.values())
    r = chromium("--dump-dom", harness_url(HARNESS % frames))
    found = re.search(r'<pre id="out">(.*?)</pre>', r.stdout, re.S)
    check(found is not None and found.group(1) != "", f"{site}: the harness read nothing: {r.stderr[-500:]}")
    return {g["page"].split("/", 1)[1]: g for g in json.loads(html.unescape(found.group(1)))} if found else {}


def check_grids(site, helpfile, pages):
    grids = dom_grids(site, pages)
    for n, page in pages.items():
        text, attrs = viewer_dump(helpfile, n)
        grid = grids.get(page)
        if grid is None:
            check(False, f"{page}: not read")
            continue
        check(grid["text"].split("\n") == text, f"{page}: the grid's text differs from the viewer's screen {n}")
        colours = [(PALETTE[a & 15], PALETTE[a >> 4 & 7]) for row in attrs for a in row]
        seen = [(hex_of(f), hex_of(b)) for f, b in grid["cells"]]
        wrong = [k for k in range(min(len(seen), 2000)) if seen[k] != colours[k]]
        check(len(seen) == 2000 and not wrong,
              f"{page}: {len(wrong)} cells in other colours than the viewer's, first at {wrong[:1]}")


def render_dump(text, attrs, scale):
    """The viewer's screen drawn cell by cell in the PC font."""
    w, h = 8 * scale, 16 * scale
    font = ImageFont.truetype(FONT, 16 * scale)
    image = Image.new("RGB", (80 * w, 25 * h))
    draw = ImageDraw.Draw(image)
    for r in range(25):
        for c in range(80):
            a = attrs[r][c]
            draw.rectangle([c * w, r * h, c * w + w - 1, r * h + h - 1], fill="#" + PALETTE[a >> 4 & 7])
            draw.text((c * w, r * h), text[r][c], font=font, fill="#" + PALETTE[a & 15])
    return image


def screenshot(page_url, scale):
    shot = os.path.join(work, "shot.png")
    chromium(f"--force-device-scale-factor={scale}", "--window-size=800,600", f"--screenshot={shot}", page_url)
    image = Image.open(shot).convert("RGB")
    at = round(GRID_AT * scale)
    return image.crop((at, at, at + round(640 * scale), at + round(400 * scale)))


def check_pixels(site, helpfile, pages):
    for n, page in pages.items():
        text, attrs = viewer_dump(helpfile, n)
        for scale in (1, 2):
            shot = screenshot(f"file://{site}/{page}", scale)
            want = render_dump(text, attrs, scale)
            differ = sum(1 for p, q in zip(shot.getdata(), want.getdata()) if p != q)
            check(differ == 0,
                  f"{page} at {scale * 100} %: {differ} pixels differ from the viewer's screen drawn in the font")


def check_seams(site, page, helpfile, screen):
    """At 125 and 150 % the box's lines run on from cell to cell with no gap:
    the pixel rows that a middle cell of the top border fills with its line
    colour are filled all along the border, and so the pixel columns of the
    left border all down it."""
    text, attrs = viewer_dump(helpfile, screen)
    top = next(r for r in range(25) if "╔" in text[r])
    left, right = text[top].index("╔"), text[top].index("╗")
    bottom = next(r for r in range(top + 1, 25) if text[r][left] == "╚")
    for scale in (1.25, 1.5):
        shot = screenshot(f"file://{site}/{page}", scale)
        px = shot.load()
        w, h = 8 * scale, 16 * scale
        line = tuple(int(PALETTE[attrs[top][left] & 15][i:i + 2], 16) for i in (0, 2, 4))
        middle = (left + right) // 2
        x0, x1 = round((left + 1) * w), round(right * w)
        rows = [y for y in range(round(top * h), round((top + 1) * h))
                if all(px[x, y] == line for x in range(round(middle * w), round((middle + 1) * w)))]
        gaps = [(x, y) for y in rows for x in range(x0, x1) if px[x, y] != line]
        check(rows and not gaps, f"{page} at {scale * 100} %: the top border has gaps at {gaps[:3]} (rows {rows})")
        y0, y1 = round((top + 1) * h), round(bottom * h)
        mid = (top + bottom) // 2
        columns = [x for x in range(round(left * w), round((left + 1) * w))
                   if all(px[x, y] == line for y in range(round(mid * h), round((mid + 1) * h)))]
        gaps = [(x, y) for x in columns for y in range(y0, y1) if px[x, y] != line]
        check(columns and not gaps, f"{page} at {scale * 100} %: the left border has gaps at {gaps[:3]}")


# From the contents to the guided tour (its ninth link), through it and back.
TOUR_KEYS = ["Tab"] * 8 + ["Enter", "PgDn", "PgDn", "PgUp", "PgUp", "Tab", "Enter"]
# Tab moves the focus to the next link in the page, as the browser's own Tab
# does (a script cannot press the browser's keys); Enter clicks the focused
# link; PgDn and PgUp do what the site's script does with them.
TOUR = """<!DOCTYPE html><html><body><pre id="out"></pre><iframe id="f" src="%s"></iframe><script>
var keys = %s, visited = [], frame = document.getElementById("f"), focused = null, step = 0;
function links(doc) { return Array.from(doc.querySelectorAll("pre.screen a")); }
function press() {
  var doc = frame.contentDocument, all = links(doc), key = keys[step++];
  var now = all.indexOf(focused);
  if (key === "Tab") { focused = all[(now + 1) %% all.length]; focused.focus(); return after(); }
  if (key === "Enter") return focused.click();
  if (key === "PgDn") return doc.querySelector("link[rel=next]") ? frame.contentWindow.location.href =
      doc.querySelector("link[rel=next]").href : after();
  if (key === "PgUp") return frame.contentWindow.history.back();
}
function after() {
  visited.push(frame.contentWindow.location.pathname.split("/").pop());
  document.getElementById("out").textContent = JSON.stringify(visited);
  if (step < keys.length) setTimeout(press, 50);
}
// Link 1 is selected when a screen shows, as in the viewer.
frame.onload = function () { focused = links(frame.contentDocument)[0]; after(); };
</script></body></html>"""


def check_tour(site, helpfile, pages):
    texts = {}
    for n, page in pages.items():
        texts[n] = open(os.path.join(work, "text", page.replace(".html", ".txt")), encoding="utf-8").read().split("\n")[:25]

    def screen_of(dump_text):
        for n, t in texts.items():
            # The viewer marks a screen reached through a link with an up arrow on its border.
            if all(a == b or b == "↑" for x, y in zip(t, dump_text) for a, b in zip(x, y)):
                return n
        return None

    expected = []
    for k in range(len(TOUR_KEYS) + 1):
        text, _ = viewer_dump(helpfile, None, " ".join(TOUR_KEYS[:k]))
        n = screen_of(text)
        if not expected or expected[-1] != n or TOUR_KEYS[k - 1] in ("Enter", "PgDn", "PgUp"):
            expected.append(n)
    expected_pages = [pages.get(n) for n in expected]
    r = chromium("--virtual-time-budget=20000", "--dump-dom",
                 harness_url(TOUR % (f"{site}/{pages[1]}", json.dumps(TOUR_KEYS))))
    found = re.search(r'<pre id="out">(.*?)</pre>', r.stdout, re.S)
    visited = json.loads(html.unescape(found.group(1))) if found and found.group(1) else []
    # Moving the focus keeps the screen; only what changes the screen counts.
    shown = [p for i, p in enumerate(visited) if i == 0 or p != visited[i - 1]]
    want = [p for i, p in enumerate(expected_pages) if i == 0 or p != expected_pages[i - 1]]
    check(shown == want, f"the tour visits {shown} in the browser, the viewer {want}")


SEARCH = """<!DOCTYPE html><html><body><pre id="out"></pre><iframe id="f" src="%s"></iframe><script>
var frame = document.getElementById("f");
frame.onload = function () {
  var doc = frame.contentDocument, form = doc.getElementById("search");
  form.q.value = %s;
  form.requestSubmit();
  (function wait() {
    var found = doc.getElementById("found");
    if (!found.firstChild) return setTimeout(wait, 20);
    document.getElementById("out").textContent = JSON.stringify({hidden: form.hidden,
      names: Array.from(found.querySelectorAll("a")).map(function (a) { return a.textContent; }),
      said: found.textContent});
  })();
};
</script></body></html>"""


def check_search(site, helpfile, pages):
    """The search box finds the screens txview --search finds; without
    script the page has no search box."""
    for word in ("window", "no such words"):
        listed = run(TXVIEW, "--search", word, os.path.abspath(helpfile)).stdout
        want = re.findall(r"^\s*\d+\s+(\S+)", listed, re.M)
        r = chromium("--virtual-time-budget=10000", "--dump-dom",
                     harness_url(SEARCH % (f"{site}/{pages[1]}", json.dumps(word))))
        found = re.search(r'<pre id="out">(.*?)</pre>', r.stdout, re.S)
        result = json.loads(html.unescape(found.group(1))) if found and found.group(1) else {}
        check(result.get("hidden") is False, f"search {word!r}: the box does not show with script")
        check(result.get("names") == want, f"search {word!r}: the page finds {result.get('names')}, txview {want}")
        if not want:
            check(result.get("said") == listed.strip(), f"search {word!r}: says {result.get('said')!r}, txview {listed!r}")
    page = open(os.path.join(work, site, pages[1]), encoding="utf-8").read()
    check('<form id="search" hidden>' in page, "without script the search box is not hidden")


def capture_file(path):
    """A TXSAVE capture: a frame of blinking yellow stars on blue, text in the middle."""
    cells = bytearray()
    for r in range(25):
        for c in range(80):
            edge = r in (0, 24) or c in (0, 79)
            cells += bytes([ord("*") if edge else ord("." if (r + c) % 2 else " "), 0x9E if edge else 0x17])
    open(path, "wb").write(bytes([0xFD, 0x00, 0xB8, 0, 0, 0xA0, 0x0F]) + cells)
    return cells


def check_background(helpfile):
    site = os.path.join(work, "backed")
    bld = os.path.join(work, "SCREEN.BLD")
    cells = capture_file(bld)
    export("--html", site, helpfile, "--background", bld)
    pages = page_list(site)
    grid = dom_grids("backed", {1: pages[1]}).get(pages[1])
    text, attrs = viewer_dump(helpfile, 1)
    rows = grid["text"].split("\n") if grid else []
    for r in range(25):
        for c in range(80):
            # The window covers the capture; its shadow darkens the capture's own characters.
            window = attrs[r][c] not in (0x71, 0x08)
            want = text[r][c] if window else chr(cells[2 * (r * 80 + c)])
            if not rows or rows[r][c] != want:
                check(False, f"--background: cell {r + 1},{c + 1} shows {rows[r][c] if rows else None!r}, not {want!r}")
                return


with tempfile.TemporaryDirectory() as work:
    server = serve(work)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    fixture_help = os.path.join(work, "FIXTURE.HLP")
    check(run(TXHC, FIXTURE, fixture_help).returncode == 0, "the fixture compiles")
    sites = [("bundled", os.path.join(work, "bundled"), HELPFILE), ("fixture", os.path.join(work, "fixture"), fixture_help)]
    for name, site, helpfile in sites:
        export("--html", site, helpfile)
        pages = page_list(site)
        check(len(pages) > 0, f"{name}: index.html lists the screens")
        check_links(site, pages)
        check_grids(name, helpfile, pages)
        check_pixels(site, helpfile, pages)
    export("--text", os.path.join(work, "text"), HELPFILE)
    bundled = page_list(os.path.join(work, "bundled"))
    check_seams(os.path.join(work, "bundled"), bundled[1], HELPFILE, 1)
    check_tour("bundled", HELPFILE, bundled)
    check_search("bundled", HELPFILE, bundled)
    check_background(HELPFILE)
    server.shutdown()

print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
