import json, math

def num(v):
    if isinstance(v, float):
        r = round(v, 3)
        if r == int(r): return str(int(r))
        return repr(r)
    return json.dumps(v, ensure_ascii=False)

def flat(v):
    if isinstance(v, dict):
        return "{ " + ", ".join(json.dumps(k) + ": " + flat(x) for k, x in v.items()) + " }" if v else "{}"
    if isinstance(v, list):
        return "[" + ", ".join(flat(x) for x in v) + "]"
    return num(v)

def dump(v, ind=0, width=150):
    pad = " " * ind
    f = flat(v)
    if len(f) + ind <= width:
        return f
    if isinstance(v, dict):
        items = []
        # short scalar keys on the first line
        keys = list(v.keys())
        out = "{\n"
        parts = []
        line = ""
        for k in keys:
            x = v[k]
            s = json.dumps(k) + ": "
            fx = flat(x)
            if not isinstance(x, (list, dict)) or len(fx) < 60:
                piece = s + fx
                if line and len(line) + len(piece) + ind + 4 > width:
                    parts.append(line); line = ""
                line = piece if not line else line + ", " + piece
            else:
                if line: parts.append(line); line = ""
                parts.append(s + dump(x, ind + 2, width))
        if line: parts.append(line)
        return "{\n" + ",\n".join(pad + "  " + p for p in parts) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (list, dict)) for x in v) or all(isinstance(x, list) and all(not isinstance(y,(list,dict)) for y in x) for x in v):
            # pack numbers / points across lines
            lines = []; line = ""
            for x in v:
                fx = flat(x)
                if line and len(line) + len(fx) + ind + 4 > width:
                    lines.append(line); line = ""
                line = fx if not line else line + ", " + fx
            if line: lines.append(line)
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(x, ind + 2, width) for x in v) + "\n" + pad + "]"
    return f
