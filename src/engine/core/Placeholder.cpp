namespace starlane {}
