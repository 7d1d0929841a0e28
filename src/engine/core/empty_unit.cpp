// Placeholder unit so an empty layer still links.
