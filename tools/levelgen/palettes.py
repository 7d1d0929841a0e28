"""Each level's ground: the fields of its Terrain component that set its look (see docs/DATA.md,
"Terrain"). A level's layout passes its palette to lib.terrain(..., palette=PALETTES["name"])."""

INK = "#2b2118"

PALETTES = {
    # 0: a green meadow on warm soil, with roots under the grass.
    "proving_ground": {
        "fillColor": "#6b432b", "outlineColor": INK, "outlineWidth": 0.16,
        "topColor": "#7cbf4a", "topDepth": 0.8, "tuftDensity": 3,
        "strataColors": ["#a8703f", "#93603a", "#b4834f", "#80532f"], "strataDepth": 2.2,
        "stoneColor": "#d8c8ac", "stoneDensity": 3, "stoneSize": 1.3,
        "rootColor": "#5b3a22", "rootDensity": 2,
    },
    # 1: grey-ochre rock, dusty gravel on top, boulders in it, hardly a root.
    "quarry": {
        "fillColor": "#7d7264", "outlineColor": INK, "outlineWidth": 0.16,
        "topColor": "#cdb88c", "topDepth": 0.7, "tuftDensity": 0.4,
        "strataColors": ["#b39a6e", "#9f8a68", "#c4ad80", "#8e7d64", "#a39682"], "strataDepth": 2.6,
        "stoneColor": "#dcd7cc", "stoneDensity": 5, "stoneSize": 1.6,
        "rootColor": "#6e5a40", "rootDensity": 0.15,
    },
    # 2: dark forest loam under moss, full of roots.
    "sawmill": {
        "fillColor": "#35271b", "outlineColor": INK, "outlineWidth": 0.16,
        "topColor": "#5a8f3e", "topDepth": 0.8, "tuftDensity": 4,
        "strataColors": ["#5e432c", "#4e3724", "#694b30", "#43301f"], "strataDepth": 2.0,
        "stoneColor": "#aaa192", "stoneDensity": 2, "stoneSize": 1.2,
        "rootColor": "#8a6945", "rootDensity": 3.5,
    },
    # 3: soot and rust: a cinder crust over burnt ground, lumps of slag.
    "foundry": {
        "fillColor": "#2e2826", "outlineColor": "#1a1412", "outlineWidth": 0.16,
        "topColor": "#7d6a5c", "topDepth": 0.6, "tuftDensity": 0,
        "strataColors": ["#4a3f3a", "#6b402a", "#3d3431", "#5a3a2c"], "strataDepth": 2.0,
        "stoneColor": "#c0713f", "stoneDensity": 3.5, "stoneSize": 1.1,
        "rootColor": "#3d3431", "rootDensity": 0,
    },
    # 4: asphalt over a concrete bed and the city's gravel.
    "downtown": {
        "fillColor": "#55575c", "outlineColor": "#1d1e21", "outlineWidth": 0.16,
        "topColor": "#4a4c51", "topDepth": 0.7, "tuftDensity": 0,
        "strataColors": ["#9ea3a8", "#878c92", "#aaa496", "#74716b"], "strataDepth": 1.8,
        "stoneColor": "#c9c9c4", "stoneDensity": 4, "stoneSize": 0.8,
        "rootColor": "#4a4c51", "rootDensity": 0,
    },
    # 5: dry grass on sandy soil.
    "military_base": {
        "fillColor": "#7a6446", "outlineColor": INK, "outlineWidth": 0.16,
        "topColor": "#9da856", "topDepth": 0.7, "tuftDensity": 2,
        "strataColors": ["#b79c6a", "#a58a5a", "#c4ac7a", "#927a50"], "strataDepth": 2.2,
        "stoneColor": "#d3cab4", "stoneDensity": 3, "stoneSize": 1.1,
        "rootColor": "#6a5436", "rootDensity": 0.7,
    },
    # 6: red rock in bands, sun-baked on top.
    "canyon": {
        "fillColor": "#7e3624", "outlineColor": "#2a140e", "outlineWidth": 0.16,
        "topColor": "#d9955a", "topDepth": 0.7, "tuftDensity": 0.3,
        "strataColors": ["#b85c38", "#cc7448", "#a24e30", "#d88a5c", "#963f2a"], "strataDepth": 2.4,
        "stoneColor": "#e6b894", "stoneDensity": 3.5, "stoneSize": 1.5,
        "rootColor": "#6b3a22", "rootDensity": 0,
    },
    # 7: a works yard: trodden grit over dark fill.
    "gauntlet": {
        "fillColor": "#3b342f", "outlineColor": "#1a1412", "outlineWidth": 0.16,
        "topColor": "#8a8274", "topDepth": 0.6, "tuftDensity": 0,
        "strataColors": ["#5b5048", "#6e5f52", "#4b423c", "#7a6a5a"], "strataDepth": 2.0,
        "stoneColor": "#a89c8c", "stoneDensity": 4, "stoneSize": 1.0,
        "rootColor": "#3b342f", "rootDensity": 0,
    },
    # 8: dusk over heather and plum-coloured earth.
    "finale": {
        "fillColor": "#4a3242", "outlineColor": "#1e1218", "outlineWidth": 0.16,
        "topColor": "#93a95a", "topDepth": 0.8, "tuftDensity": 3,
        "strataColors": ["#7a5a6a", "#6a4a5a", "#87626e", "#5a3e4e"], "strataDepth": 2.2,
        "stoneColor": "#cdbcc4", "stoneDensity": 3, "stoneSize": 1.2,
        "rootColor": "#3e2a34", "rootDensity": 2,
    },
}
