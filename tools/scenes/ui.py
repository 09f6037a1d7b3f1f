"""The small pieces every scene generator writes: objects, canvas rects, texts, pictures and button
calls. Layout is in reference pixels of the 1280x720 canvas (origin top-left, y down)."""


def adder(objects, by_id=None):
    """An obj(id, name, parent, active, components, **keys) that appends to `objects` (and indexes
    into `by_id`) and returns the id, so a generator reads as a list of its objects."""
    def obj(id, name=None, parent=None, active=True, components=None, **kw):
        o = {"id": id}
        if name and name != id:
            o["name"] = name
        if parent:
            o["parent"] = parent
        if not active:
            o["active"] = False
        o.update(kw)
        if components:
            o["components"] = components
        objects.append(o)
        if by_id is not None:
            by_id[id] = o
        return id
    return obj


def rect(anchor, size, offset=(0, 0)):
    """A rect of `size` centred `offset` away from the anchor point."""
    ax, ay = anchor
    w, h = size
    ox, oy = offset
    return {"type": "RectTransform", "fields": {
        "anchorMin": [ax, ay], "anchorMax": [ax, ay],
        "offsetMin": [ox - w / 2, oy - h / 2], "offsetMax": [ox + w / 2, oy + h / 2]}}


def stretch(amin=(0, 0), amax=(1, 1)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax)}}


def text(t, size=28, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": list(color), "alignment": align}}


def image(color=(1, 1, 1, 1), picture=None, **f):
    fields = {"color": list(color)}
    if picture:
        fields["picture"] = picture
    fields.update(f)
    return {"type": "Image", "fields": fields}


def call(target, component, op, arg=None):
    c = {"target": {"ref": target}, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def button(*calls):
    return {"type": "Button", "fields": {"onClick": list(calls)}}
