"""Names the scenes show: levels, vehicles, skins, poses (English, Russian)."""
LEVELS = [
    ("proving_ground", "Proving Ground", "Полигон"),
    ("quarry", "Quarry", "Карьер"),
    ("sawmill", "Sawmill", "Лесопилка"),
    ("foundry", "Foundry", "Литейный цех"),
    ("downtown", "Downtown", "Центр города"),
    ("military_base", "Military Base", "Военная база"),
    ("canyon", "Canyon", "Каньон"),
    ("gauntlet", "The Gauntlet", "Испытание"),
    ("finale", "Finale", "Финал"),
]
# Prices of levels 2, 3, ...: a first run on the Proving Ground pays for the Quarry.
LEVEL_PRICES = [75, 250, 600, 1100, 1800, 2700, 3800, 5000]

VEHICLES = [
    ("car", "Car", "Машина"),
    ("bicycle", "Bicycle", "Велосипед"),
    ("rocket_cart", "Rocket cart", "Ракетная тележка"),
    ("tank", "Tank", "Танк"),
    ("quad", "Quad", "Квадроцикл"),
    ("gyro_cart", "Gyro cart", "Гиротележка"),
]
VEHICLE_PRICES = [150, 400, 800, 1200, 1800]

SKINS = [
    ("Plain", "Обычный"),
    ("The Roadie", "Рабочий сцены"),
    ("The Beekeeper", "Пасечник"),
    ("The Dummy", "Манекен"),
    ("The Stunt Rider", "Каскадёр"),
    ("The Scrapper", "Старьёвщик"),
]
SKIN_PRICES = [200, 350, 500, 700, 900]

POSES = {
    "Seated": ("Seated", "Сидя"),
    "Roof": ("On the roof", "На крыше"),
    "Rope": ("On a rope", "На верёвке"),
    "Standing": ("Standing", "Стоя"),
    "Lying": ("Lying down", "Лёжа"),
}

BUILDER_KINDS = [
    ("Tumbler", "Кувыркун"),
    ("Statue", "Статуя"),
    ("Pair", "Пара"),
    ("Tower", "Башня"),
    ("Crowd", "Толпа"),
]
