// Browses the listing held in the page's JSON element: the folder tree,
// the chosen folder's files, sorting, search, the place in the fragment
// and export. Everything runs from the page itself; it asks nothing of
// any server.
(function () {
  'use strict';

  var data = JSON.parse(document.getElementById('listing').textContent);
  var sep = data.sep;
  var columns = data.columns;
  var nodes = data.nodes;
  var nodeCount = nodes.length;

  var COLUMN_INFO = {
    size: { title: 'Size', num: true, show: formatSize },
    date: { title: 'Date', num: true, show: formatDate },
    duration: { title: 'Duration', num: true, show: formatDuration },
    bitrate: { title: 'Bit rate', num: true, show: function (v) { return v + ' kb/s'; } },
    title: { title: 'Title' },
    artist: { title: 'Artist' },
    album: { title: 'Album' },
    track: { title: 'Track', num: true, show: String }
  };
  var sizeAt = columns.indexOf('size');
  var durationAt = columns.indexOf('duration');

  // The tree, built once: parents, children, depths, where each node's
  // files start in one numbering of every file, and where its sub-tree
  // ends (nodes come in tree order, each sub-tree in one run).
  var parentOf = new Int32Array(nodeCount);
  var depthOf = new Int32Array(nodeCount);
  var childrenOf = new Array(nodeCount);
  var fileStart = new Int32Array(nodeCount + 1);
  var subtreeEnd = new Int32Array(nodeCount);
  var roots = [];
  var fileCount = 0;
  for (var i = 0; i < nodeCount; i++) {
    var p = nodes[i][0];
    parentOf[i] = p;
    childrenOf[i] = null;
    depthOf[i] = p < 0 ? 0 : depthOf[p] + 1;
    if (p < 0) {
      roots.push(i);
    } else {
      (childrenOf[p] || (childrenOf[p] = [])).push(i);
    }
    fileStart[i] = fileCount;
    fileCount += filesOf(i).length;
  }
  fileStart[nodeCount] = fileCount;
  var fileNode = new Int32Array(fileCount);
  for (i = 0; i < nodeCount; i++) {
    fileNode.fill(i, fileStart[i], fileStart[i + 1]);
  }
  (function () {
    var open = [];
    for (var n = 0; n < nodeCount; n++) {
      while (open.length && depthOf[open[open.length - 1]] >= depthOf[n]) {
        subtreeEnd[open.pop()] = n;
      }
      open.push(n);
    }
    while (open.length) subtreeEnd[open.pop()] = nodeCount;
  })();

  // Totals: a folder's own files, and all below a node.
  function Totals() { this.files = 0; this.size = 0; this.duration = 0; }
  Totals.prototype.add = function (other) {
    this.files += other.files;
    this.size += other.size;
    this.duration += other.duration;
  };
  var ownTotals = new Array(nodeCount);
  var allTotals = new Array(nodeCount);
  var overall = new Totals();
  for (i = 0; i < nodeCount; i++) {
    var own = new Totals();
    var files = filesOf(i);
    own.files = files.length;
    for (var f = 0; f < files.length; f++) {
      if (sizeAt >= 0) own.size += files[f][sizeAt + 1] || 0;
      if (durationAt >= 0) own.duration += files[f][durationAt + 1] || 0;
    }
    ownTotals[i] = own;
    allTotals[i] = new Totals();
    overall.add(own);
  }
  for (i = nodeCount - 1; i >= 0; i--) {
    allTotals[i].add(ownTotals[i]);
    if (parentOf[i] >= 0) allTotals[parentOf[i]].add(allTotals[i]);
  }

  function filesOf(node) { return nodes[node][2] || []; }
  function isListed(node) { return nodes[node].length > 2; }
  function fileOf(id) { return nodes[fileNode[id]][2][id - fileStart[fileNode[id]]]; }

  var pathCache = new Array(nodeCount);
  function pathOf(node) {
    var cached = pathCache[node];
    if (cached !== undefined) return cached;
    var name = nodes[node][1];
    var parent = parentOf[node];
    var path = parent < 0 ? name : pathOf(parent) + name + sep;
    pathCache[node] = path;
    return path;
  }
  var byPath = null;
  function nodeAtPath(path) {
    if (!byPath) {
      byPath = new Map();
      for (var n = nodeCount - 1; n >= 0; n--) byPath.set(pathOf(n), n);
    }
    var found = byPath.get(path);
    return found === undefined ? -1 : found;
  }

  // How details read, as in the listing.
  function formatSize(bytes) {
    if (bytes === 1) return '1 byte';
    if (bytes < 1000) return bytes + ' bytes';
    var units = ['kB', 'MB', 'GB', 'TB', 'PB', 'EB'];
    var value = bytes / 1000;
    var unit = 0;
    while (unit + 1 < units.length && Math.round(value * 10) >= 10000) {
      value /= 1000;
      unit++;
    }
    return value.toFixed(1) + ' ' + units[unit];
  }
  function two(n) { return n < 10 ? '0' + n : String(n); }
  function formatDate(seconds) {
    var d = new Date(seconds * 1000);
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) +
        ' ' + two(d.getHours()) + ':' + two(d.getMinutes());
  }
  function formatDuration(seconds) {
    var total = Math.round(seconds);
    var h = Math.floor(total / 3600);
    var m = Math.floor(total / 60) % 60;
    var s = total % 60;
    return h > 0 ? h + ':' + two(m) + ':' + two(s) : m + ':' + two(s);
  }
  function isoTime(seconds) {
    return new Date(seconds * 1000).toISOString().replace('.000Z', 'Z');
  }
  function countOf(n, one, many) {
    return n.toLocaleString('en') + ' ' + (n === 1 ? one : many);
  }
  function describe(t) {
    var parts = [countOf(t.files, 'file', 'files')];
    if (sizeAt >= 0) parts.push(formatSize(t.size));
    if (durationAt >= 0) parts.push(formatDuration(t.duration));
    return parts.join(', ');
  }

  function cellText(value, column) {
    if (value === null || value === undefined || value === '') return '';
    var show = COLUMN_INFO[column].show;
    return show ? show(value) : value;
  }

  // One order for names, as the listing sorts them: letter case ignored,
  // digit runs as numbers. A very long list is sorted by a cheaper key.
  var collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
  function compareText(a, b) {
    return collator.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);
  }

  // A list that makes elements only for the rows on screen. Past the
  // height a browser allows an element, the scroll range stands for the
  // rows in proportion.
  var MAX_HEIGHT = 8000000;
  function VirtualList(box, makeRow) {
    this.box = box;
    this.makeRow = makeRow;
    this.count = 0;
    this.spacer = document.createElement('div');
    this.win = document.createElement('div');
    this.win.className = 'window';
    box.appendChild(this.spacer);
    box.appendChild(this.win);
    this.rowHeight = 22;
    var self = this;
    box.addEventListener('scroll', function () { self.draw(); }, { passive: true });
    window.addEventListener('resize', function () { self.draw(); });
  }
  VirtualList.prototype.measure = function () {
    var probe = document.createElement('div');
    probe.className = this.box.id === 'tree' ? 'node' : 'row';
    probe.textContent = 'x';
    this.win.appendChild(probe);
    this.rowHeight = probe.getBoundingClientRect().height || 22;
    this.win.removeChild(probe);
  };
  VirtualList.prototype.setCount = function (count) {
    this.count = count;
    this.spacer.style.height = Math.min(count * this.rowHeight, MAX_HEIGHT) + 'px';
    this.draw();
  };
  VirtualList.prototype.firstShown = function () {
    var view = this.box.clientHeight;
    var full = this.count * this.rowHeight;
    if (full <= MAX_HEIGHT) return Math.floor(this.box.scrollTop / this.rowHeight);
    var range = MAX_HEIGHT - view;
    var rows = this.count - Math.floor(view / this.rowHeight);
    return Math.floor(range > 0 ? this.box.scrollTop / range * rows : 0);
  };
  VirtualList.prototype.draw = function () {
    var shown = Math.ceil(this.box.clientHeight / this.rowHeight) + 2;
    var first = Math.max(0, Math.min(this.firstShown(), this.count - 1));
    var last = Math.min(this.count, first + shown);
    this.first = first;
    this.win.style.transform = 'translateY(' + this.box.scrollTop + 'px)';
    var offset = this.count * this.rowHeight <= MAX_HEIGHT ?
        first * this.rowHeight - this.box.scrollTop : 0;
    this.win.style.top = offset + 'px';
    // Never past the end of the scroll range, which would lengthen it.
    var height = (last - first) * this.rowHeight;
    if (offset === 0) height = Math.min(height, this.box.clientHeight);
    this.win.style.height = height + 'px';
    this.win.style.overflow = 'hidden';
    var frag = document.createDocumentFragment();
    for (var r = first; r < last; r++) frag.appendChild(this.makeRow(r));
    this.win.textContent = '';
    this.win.appendChild(frag);
  };
  // Scrolls so the row is on screen.
  VirtualList.prototype.reveal = function (row) {
    var view = this.box.clientHeight;
    var full = this.count * this.rowHeight;
    if (full > MAX_HEIGHT) {
      var rows = this.count - Math.floor(view / this.rowHeight);
      this.box.scrollTop = rows > 0 ? row / rows * (MAX_HEIGHT - view) : 0;
    } else {
      var top = row * this.rowHeight;
      if (top < this.box.scrollTop) {
        this.box.scrollTop = top;
      } else if (top + this.rowHeight > this.box.scrollTop + view) {
        this.box.scrollTop = top + this.rowHeight - view;
      }
    }
    this.draw();
  };

  // ---- State ----
  var state = {
    folder: roots.length ? roots[0] : -1,
    query: '',
    kind: 'both',
    scope: 'all',
    sortKey: null,   // null: the listing's order
    sortDown: false,
    current: -1      // the chosen row of the table
  };
  // Open at first: the roots, the folders on the way to listed ones and
  // the first listed folder on each way.
  var expanded = new Uint8Array(nodeCount);
  for (i = 0; i < nodeCount; i++) {
    expanded[i] = parentOf[i] < 0 || !isListed(i) || !isListed(parentOf[i]) ? 1 : 0;
  }
  for (i = 0; i < nodeCount && !isListed(state.folder); i++) {
    if (isListed(i)) state.folder = i;
  }
  var treeRows = [];
  var rows = [];     // the table's rows: a file's number, or -1 - a folder
  var searching = false;
  var searchDone = true;

  var el = function (id) { return document.getElementById(id); };
  var treeBox = el('tree');
  var rowsBox = el('rows');
  var head = el('head');
  var query = el('query');
  var kind = el('kind');
  var scope = el('scope');

  // ---- Tree ----
  function buildTreeRows() {
    treeRows = [];
    var stack = roots.slice().reverse();
    while (stack.length) {
      var n = stack.pop();
      treeRows.push(n);
      var kids = childrenOf[n];
      if (kids && expanded[n]) {
        for (var k = kids.length - 1; k >= 0; k--) stack.push(kids[k]);
      }
    }
  }
  var tree = new VirtualList(treeBox, function (r) {
    var n = treeRows[r];
    var row = document.createElement('div');
    row.className = 'node' + (n === state.folder ? ' current' : '') +
        (isListed(n) ? '' : ' unlisted');
    row.setAttribute('role', 'treeitem');
    row.setAttribute('aria-level', depthOf[n] + 1);
    row.dataset.node = n;
    row.style.paddingLeft = (0.3 + depthOf[n] * 1.1) + 'rem';
    var twist = document.createElement('span');
    twist.className = 'twist';
    if (childrenOf[n]) {
      row.setAttribute('aria-expanded', expanded[n] ? 'true' : 'false');
      twist.textContent = expanded[n] ? '\u25BE' : '\u25B8';
    }
    var label = document.createElement('span');
    label.className = 'label';
    label.textContent = nodes[n][1];
    row.appendChild(twist);
    row.appendChild(label);
    var count = ownTotals[n].files;
    if (count) {
      var badge = document.createElement('span');
      badge.className = 'count';
      badge.textContent = ' ' + count.toLocaleString('en');
      row.appendChild(badge);
    }
    return row;
  });
  function redrawTree() {
    buildTreeRows();
    tree.setCount(treeRows.length);
  }
  function revealInTree(n) {
    for (var up = parentOf[n]; up >= 0; up = parentOf[up]) expanded[up] = 1;
    redrawTree();
    tree.reveal(treeRows.indexOf(n));
  }
  treeBox.addEventListener('click', function (e) {
    var row = e.target.closest('.node');
    if (!row) return;
    var n = +row.dataset.node;
    if (e.target.classList.contains('twist') && childrenOf[n]) {
      expanded[n] ^= 1;
      redrawTree();
      return;
    }
    openFolder(n, -1, true);
  });
  treeBox.addEventListener('dblclick', function (e) {
    var row = e.target.closest('.node');
    if (!row || !childrenOf[+row.dataset.node]) return;
    expanded[+row.dataset.node] ^= 1;
    redrawTree();
  });
  treeBox.addEventListener('keydown', function (e) {
    var n = state.folder;
    var at = treeRows.indexOf(n);
    var to = -1;
    switch (e.key) {
      case 'ArrowDown': to = treeRows[Math.min(at + 1, treeRows.length - 1)]; break;
      case 'ArrowUp': to = treeRows[Math.max(at - 1, 0)]; break;
      case 'Home': to = treeRows[0]; break;
      case 'End': to = treeRows[treeRows.length - 1]; break;
      case 'ArrowRight':
        if (childrenOf[n] && !expanded[n]) {
          expanded[n] = 1;
          redrawTree();
        } else if (childrenOf[n]) {
          to = childrenOf[n][0];
        }
        break;
      case 'ArrowLeft':
        if (childrenOf[n] && expanded[n]) {
          expanded[n] = 0;
          redrawTree();
        } else if (parentOf[n] >= 0) {
          to = parentOf[n];
        }
        break;
      case '*':
        for (var k = n; k < subtreeEnd[n]; k++) if (childrenOf[k]) expanded[k] = 1;
        redrawTree();
        break;
      case 'Enter':
        if (state.query) clearSearch();
        rowsBox.focus();
        if (state.current < 0 && rows.length) choose(0);
        break;
      default:
        return;
    }
    e.preventDefault();
    if (to >= 0 && to !== undefined) openFolder(to, -1, false);
  });

  // ---- Table ----
  function tableColumns() {
    var list = [{ key: 'name', title: 'Name' }];
    if (state.query) list.push({ key: 'folder', title: 'Folder' });
    columns.forEach(function (c, k) {
      list.push({ key: c, title: COLUMN_INFO[c].title, num: COLUMN_INFO[c].num, at: k + 1 });
    });
    return list;
  }
  function gridTemplate(list) {
    var widths = { date: '9.5rem', size: '6.5rem', duration: '5.5rem', bitrate: '6rem', track: '4rem' };
    return list.map(function (c) {
      if (c.key === 'name') return 'minmax(10rem, 3fr)';
      if (c.key === 'folder') return 'minmax(8rem, 2fr)';
      return widths[c.key] || 'minmax(6rem, 2fr)';
    }).join(' ');
  }
  function drawHead() {
    var list = tableColumns();
    document.documentElement.style.setProperty('--columns', gridTemplate(list));
    head.textContent = '';
    // The rows' scroll bar takes width the head has not.
    head.style.paddingRight = 'calc(.75rem + ' + (rowsBox.offsetWidth - rowsBox.clientWidth) + 'px)';
    list.forEach(function (c) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = c.title;
      b.dataset.key = c.key;
      b.setAttribute('role', 'columnheader');
      if (c.num) b.className = 'num';
      if (state.sortKey === c.key) b.setAttribute('aria-sort', state.sortDown ? 'descending' : 'ascending');
      head.appendChild(b);
    });
  }
  head.addEventListener('click', function (e) {
    var b = e.target.closest('button');
    if (!b) return;
    var key = b.dataset.key;
    if (state.sortKey === key) {
      state.sortDown = !state.sortDown;
    } else {
      state.sortKey = key;
      state.sortDown = false;
    }
    sortRows();
    drawHead();
    table.setCount(rows.length);
    writePlace(false);
  });

  function nameOfRow(r) { return r >= 0 ? fileOf(r)[0] : nodes[-1 - r][1]; }
  function folderOfRow(r) { return r >= 0 ? fileNode[r] : parentOf[-1 - r]; }
  function valueOfRow(r, at) { return r >= 0 ? fileOf(r)[at] : null; }

  // The listing's order: each folder before its files.
  function listingOrder(a, b) {
    var x = a >= 0 ? fileNode[a] : -1 - a, y = b >= 0 ? fileNode[b] : -1 - b;
    if (x !== y) return x - y;
    if ((a < 0) !== (b < 0)) return a < 0 ? -1 : 1;
    return a - b;
  }

  var lowerNames = null;
  function sortRows() {
    if (!state.sortKey) {
      rows.sort(listingOrder);
      return;
    }
    var key = state.sortKey;
    var down = state.sortDown ? -1 : 1;
    var cmp;
    if (key === 'name' || key === 'folder') {
      var text = key === 'name' ? nameOfRow : function (r) {
        var n = folderOfRow(r);
        return n < 0 ? '' : pathOf(n);
      };
      if (rows.length > 200000) {
        var keys = new Map();
        rows.forEach(function (r) { keys.set(r, text(r).toLowerCase()); });
        cmp = function (a, b) {
          var x = keys.get(a), y = keys.get(b);
          return x < y ? -1 : x > y ? 1 : listingOrder(a, b);
        };
      } else {
        cmp = function (a, b) { return compareText(text(a), text(b)) || listingOrder(a, b); };
      }
    } else {
      var at = columns.indexOf(key) + 1;
      var num = COLUMN_INFO[key].num;
      cmp = function (a, b) {
        var x = valueOfRow(a, at), y = valueOfRow(b, at);
        var xe = x === null || x === '', ye = y === null || y === '';
        // Rows without the detail stay last either way.
        if (xe || ye) return xe === ye ? listingOrder(a, b) * down : (xe ? 1 : -1) * down;
        return (num ? x - y : compareText(x, y)) || listingOrder(a, b);
      };
    }
    rows.sort(function (a, b) { return cmp(a, b) * down; });
  }

  var table = new VirtualList(rowsBox, function (r) {
    var id = rows[r];
    var row = document.createElement('div');
    row.className = 'row' + (r === state.current ? ' current' : '') +
        (state.query ? ' found' : '') + (id < 0 ? ' folder-row' : '');
    row.setAttribute('role', 'row');
    row.dataset.row = r;
    tableColumns().forEach(function (c) {
      var cell = document.createElement('span');
      cell.setAttribute('role', 'gridcell');
      if (c.key === 'name') {
        cell.className = 'name';
        cell.textContent = nameOfRow(id);
      } else if (c.key === 'folder') {
        var n = folderOfRow(id);
        cell.textContent = n < 0 ? '' : pathOf(n);
      } else {
        if (c.num) cell.className = 'num';
        cell.textContent = cellText(valueOfRow(id, c.at), c.key);
      }
      cell.title = cell.textContent;
      row.appendChild(cell);
    });
    return row;
  });

  function choose(r) {
    state.current = Math.max(-1, Math.min(r, rows.length - 1));
    if (state.current >= 0) table.reveal(state.current); else table.draw();
  }
  rowsBox.addEventListener('click', function (e) {
    var row = e.target.closest('.row');
    if (!row) return;
    var r = +row.dataset.row;
    choose(r);
    if (state.query) follow(r);
  });
  rowsBox.addEventListener('keydown', function (e) {
    var page = Math.max(1, Math.floor(rowsBox.clientHeight / table.rowHeight) - 1);
    switch (e.key) {
      case 'ArrowDown': choose(state.current + 1); break;
      case 'ArrowUp': choose(Math.max(0, state.current - 1)); break;
      case 'PageDown': choose(state.current + page); break;
      case 'PageUp': choose(Math.max(0, state.current - page)); break;
      case 'Home': choose(0); break;
      case 'End': choose(rows.length - 1); break;
      case 'Enter': if (state.query && state.current >= 0) follow(state.current); break;
      case 'ArrowLeft': treeBox.focus(); break;
      default: return;
    }
    e.preventDefault();
  });

  // Opens a result's folder, the file chosen in it.
  function follow(r) {
    var id = rows[r];
    var n = id >= 0 ? fileNode[id] : -1 - id;
    clearSearch(true);
    openFolder(n, id, true);
    rowsBox.focus();
  }

  function openFolder(n, file, push) {
    if (n < 0) return;
    state.folder = n;
    // Moving in the tree during a search leaves it, unless the search is
    // of the chosen folder.
    if (state.query && state.scope === 'here') {
      runSearch();
    } else {
      if (state.query) clearSearch(true);
      showFolder();
      if (file >= 0) choose(rows.indexOf(file));
    }
    revealInTree(n);
    writePlace(push);
  }

  function showFolder() {
    rows = [];
    for (var id = fileStart[state.folder]; id < fileStart[state.folder + 1]; id++) rows.push(id);
    sortRows();
    state.current = -1;
    el('where').textContent = state.folder >= 0 ? pathOf(state.folder) : '';
    drawHead();
    table.box.scrollTop = 0;
    table.setCount(rows.length);
    showTotals();
  }

  function rootOf(n) {
    while (parentOf[n] >= 0) n = parentOf[n];
    return n;
  }
  function showTotals() {
    var parts = [];
    if (state.query) {
      parts.push(countOf(rows.length, 'found', 'found') + (searchDone ? '' : ' so far\u2026'));
    } else if (state.folder >= 0) {
      parts.push(isListed(state.folder) ? 'This folder: ' + describe(ownTotals[state.folder]) :
          'This folder is not listed');
      var root = rootOf(state.folder);
      if (roots.length > 1 || root !== state.folder) {
        parts.push(nodes[root][1] + ': ' + describe(allTotals[root]));
      }
    }
    parts.push('All: ' + describe(overall));
    el('totals').textContent = parts.join(' \u00B7 ');
  }

  // ---- Search ----
  // Lower-case names, made once, in slices, so the page stays live.
  var lowerFolders = null;
  var indexWaiting = [];
  function whenIndexed(done) {
    if (lowerNames && lowerNames.length === fileCount) return done();
    indexWaiting.push(done);
    if (lowerNames) return;
    lowerNames = [];
    lowerFolders = new Array(nodeCount);
    for (var n = 0; n < nodeCount; n++) lowerFolders[n] = nodes[n][1].toLowerCase();
    var node = 0;
    (function slice() {
      var stop = performance.now() + 12;
      while (node < nodeCount && performance.now() < stop) {
        var end = Math.min(nodeCount, node + 256);
        for (; node < end; node++) {
          var files = filesOf(node);
          for (var f = 0; f < files.length; f++) lowerNames.push(files[f][0].toLowerCase());
        }
      }
      if (node < nodeCount) return later(slice);
      var waiting = indexWaiting;
      indexWaiting = [];
      waiting.forEach(function (w) { w(); });
    })();
  }
  // A task of its own soon, not held back as timers are.
  var channel = new MessageChannel();
  var queued = [];
  channel.port1.onmessage = function () { var job = queued.shift(); if (job) job(); };
  function later(job) { queued.push(job); channel.port2.postMessage(0); }

  // Wildcards where the text has * or ?, one or several joined by ';', as
  // the listing's pattern; else the text anywhere in the name.
  function matcher(text) {
    text = text.toLowerCase();
    if (!/[*?]/.test(text)) return function (name) { return name.indexOf(text) >= 0; };
    var tests = text.split(';').filter(function (p) { return p.trim() !== ''; }).map(function (p) {
      p = p.trim();
      if (p === '*.*') return function () { return true; };
      var bare = /\.$/.test(p) && !/\.$/.test(p.slice(0, -1));
      if (bare) p = p.slice(0, -1);
      var source = p.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.');
      var re = new RegExp('^' + source + '$', 'su');
      return bare ? function (name) { return name.indexOf('.') < 0 && re.test(name); } :
          function (name) { return re.test(name); };
    });
    return function (name) {
      for (var t = 0; t < tests.length; t++) if (tests[t](name)) return true;
      return false;
    };
  }

  var searchRun = 0;
  function runSearch() {
    var run = ++searchRun;
    var text = state.query;
    var found = [];
    rows = found;
    state.current = -1;
    searchDone = false;
    el('where').textContent = 'Search: ' + text;
    drawHead();
    table.box.scrollTop = 0;
    table.setCount(0);
    showTotals();
    whenIndexed(function () {
      if (run !== searchRun) return;
      var test = matcher(text);
      var from = 0, to = nodeCount;
      if (state.scope === 'here' && state.folder >= 0) {
        from = state.folder;
        to = subtreeEnd[state.folder];
      }
      var folders = state.kind !== 'files';
      var filesToo = state.kind !== 'folders';
      // Plain text is looked for inline, the commonest search at its fastest.
      var plain = /[*?]/.test(text) ? null : text.toLowerCase();
      var node = from;
      var shownAt = -1;
      (function slice() {
        if (run !== searchRun) return;
        var now = performance.now();
        var stop = now + 20;
        while (node < to && performance.now() < stop) {
          var end = Math.min(to, node + 256);
          for (; node < end; node++) {
            if (folders && isListed(node) && test(lowerFolders[node])) found.push(-1 - node);
            if (!filesToo) continue;
            var id = fileStart[node], last = fileStart[node + 1];
            if (plain !== null) {
              for (; id < last; id++) if (lowerNames[id].indexOf(plain) >= 0) found.push(id);
            } else {
              for (; id < last; id++) if (test(lowerNames[id])) found.push(id);
            }
          }
        }
        searchDone = node >= to;
        if (searchDone && state.sortKey) sortRows();
        // The first results at once, then the count now and then.
        if (searchDone || shownAt < 0 || now - shownAt > 250) {
          shownAt = now;
          table.setCount(found.length);
          showTotals();
        }
        if (searchDone) {
          document.documentElement.dataset.searched = String(run);
        } else {
          later(slice);
        }
      })();
    });
  }

  function clearSearch(keepPlace) {
    state.query = '';
    query.value = '';
    searchRun++;
    searchDone = true;
    showFolder();
    if (!keepPlace) writePlace(false);
  }

  var typing = 0;
  query.addEventListener('input', function () {
    clearTimeout(typing);
    typing = setTimeout(startSearch, 120);
  });
  function startSearch() {
    clearTimeout(typing);
    var text = query.value;
    state.query = text.trim() ? text : '';
    state.kind = kind.value;
    state.scope = scope.value;
    if (state.query) runSearch(); else clearSearch(true);
    writePlace(false);
  }
  kind.addEventListener('change', startSearch);
  scope.addEventListener('change', startSearch);
  el('search').addEventListener('submit', function (e) {
    e.preventDefault();
    startSearch();
    rowsBox.focus();
    if (rows.length) choose(0);
  });
  query.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') {
      clearSearch(false);
      treeBox.focus();
    } else if (e.key === 'ArrowDown') {
      e.preventDefault();
      rowsBox.focus();
      choose(0);
    }
  });
  document.addEventListener('keydown', function (e) {
    var t = e.target;
    var typingInField = t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'TEXTAREA';
    if (e.key === '/' && !typingInField && !e.ctrlKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      query.focus();
      query.select();
    }
  });

  // ---- The place in the fragment ----
  function writePlace(push) {
    var params = new URLSearchParams();
    if (state.folder >= 0) params.set('folder', pathOf(state.folder));
    if (state.query) {
      params.set('q', state.query);
      if (state.kind !== 'both') params.set('kind', state.kind);
      if (state.scope !== 'all') params.set('in', state.scope);
    }
    if (state.sortKey) params.set('sort', (state.sortDown ? '-' : '') + state.sortKey);
    var hash = '#' + params.toString();
    if (hash === location.hash) return;
    if (push) {
      history.pushState(null, '', hash);
    } else {
      history.replaceState(null, '', hash);
    }
  }
  function readPlace() {
    var params = new URLSearchParams(location.hash.slice(1));
    var folder = params.get('folder');
    var n = folder === null ? -1 : nodeAtPath(folder);
    if (n >= 0) state.folder = n;
    var sort = params.get('sort') || '';
    var key = sort.replace(/^-/, '');
    if (key === 'name' || key === 'folder' || columns.indexOf(key) >= 0) {
      state.sortKey = key;
      state.sortDown = sort.charAt(0) === '-';
    } else {
      state.sortKey = null;
    }
    var q = params.get('q') || '';
    state.kind = ['files', 'folders'].indexOf(params.get('kind')) >= 0 ? params.get('kind') : 'both';
    state.scope = params.get('in') === 'here' ? 'here' : 'all';
    kind.value = state.kind;
    scope.value = state.scope;
    query.value = q;
    state.query = q.trim() ? q : '';
    if (state.folder >= 0) revealInTree(state.folder);
    if (state.query) runSearch(); else showFolder();
  }
  // Back, Forward and an address edited by hand (which fires this too).
  window.addEventListener('popstate', readPlace);

  // ---- Export of what the table holds ----
  // A cell a spreadsheet would take as a formula is marked as text.
  function csvField(text) {
    text = String(text);
    if (/^[=+\-@\t\r]/.test(text)) text = "'" + text;
    return /[",\r\n]|^ | $/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  }
  var CSV_KEY = { date: 'modified', duration: 'duration', size: 'size', bitrate: 'bitrate',
    title: 'title', artist: 'artist', album: 'album', track: 'track' };
  function exportCsv() {
    var lines = [['folder', 'name'].concat(columns.map(function (c) { return CSV_KEY[c]; })).join(',')];
    rows.forEach(function (id) {
      var n = folderOfRow(id);
      var cells = [csvField(n < 0 ? '' : pathOf(n)), csvField(nameOfRow(id))];
      columns.forEach(function (c, k) {
        var v = valueOfRow(id, k + 1);
        if (v === null || v === '') {
          cells.push('');
        } else if (c === 'date') {
          cells.push(isoTime(v));
        } else {
          cells.push(typeof v === 'number' ? String(v) : csvField(v));
        }
      });
      lines.push(cells.join(','));
    });
    download(lines.join('\r\n') + '\r\n', 'text/csv', 'csv');
  }
  function exportText() {
    var list = tableColumns();
    if (!state.query) list.splice(1, 0, { key: 'folder', title: 'Folder' });
    var lines = [el('where').textContent, list.map(function (c) { return c.title; }).join('\t')];
    rows.forEach(function (id) {
      lines.push(list.map(function (c) {
        if (c.key === 'name') return nameOfRow(id);
        if (c.key === 'folder') {
          var n = folderOfRow(id);
          return n < 0 ? '' : pathOf(n);
        }
        return cellText(valueOfRow(id, c.at), c.key);
      }).join('\t'));
    });
    lines.push(el('totals').textContent);
    download(lines.join('\n') + '\n', 'text/plain', 'txt');
  }
  function download(text, type, extension) {
    var blob = new Blob([text], { type: type + ';charset=utf-8' });
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    var base = state.query ? 'search' : (state.folder >= 0 ? nodes[state.folder][1] : 'listing');
    a.download = (base.replace(/[\\/:*?"<>|\u0000-\u001f]+/g, '').replace(/^\.+/, '') || 'listing') +
        '.' + extension;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }
  el('export-csv').addEventListener('click', exportCsv);
  el('export-text').addEventListener('click', exportText);

  // ---- Print: every row of the table, not only those on screen ----
  window.addEventListener('beforeprint', function () {
    var box = el('print');
    box.textContent = '';
    var title = document.createElement('h2');
    title.textContent = el('where').textContent;
    box.appendChild(title);
    var t = document.createElement('table');
    var list = tableColumns();
    var hr = t.createTHead().insertRow();
    list.forEach(function (c) {
      var th = document.createElement('th');
      th.textContent = c.title;
      if (c.num) th.className = 'num';
      hr.appendChild(th);
    });
    var body = t.createTBody();
    rows.forEach(function (id) {
      var tr = body.insertRow();
      list.forEach(function (c) {
        var td = tr.insertCell();
        if (c.key === 'name') {
          td.textContent = nameOfRow(id);
        } else if (c.key === 'folder') {
          var n = folderOfRow(id);
          td.textContent = n < 0 ? '' : pathOf(n);
        } else {
          td.className = c.num ? 'num' : '';
          td.textContent = cellText(valueOfRow(id, c.at), c.key);
        }
      });
    });
    box.appendChild(t);
    var totals = document.createElement('p');
    totals.textContent = el('totals').textContent;
    box.appendChild(totals);
  });
  window.addEventListener('afterprint', function () { el('print').textContent = ''; });

  // ---- Start ----
  el('main').hidden = false;
  document.title = 'Tabulon listing: ' + (roots.length ? roots.map(function (r) { return nodes[r][1]; }).join(', ') : 'empty');
  el('pattern').textContent = 'files matching ' + data.pattern;
  tree.measure();
  table.measure();
  if (!nodeCount) {
    el('where').textContent = 'No folders are listed.';
  }
  readPlace();
  document.documentElement.dataset.ready = 'true';
  // Once the first rows are on screen: a mark for the benchmark, then the
  // search index, in slices, so that the first search need not wait.
  requestAnimationFrame(function () {
    setTimeout(function () {
      performance.mark('tabulon-rows');
      whenIndexed(function () { document.documentElement.dataset.indexed = 'true'; });
    }, 0);
  });
})();
