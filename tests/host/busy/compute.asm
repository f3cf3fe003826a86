; Computes for twenty seconds and never waits for a key: between its lines it
; only counts, calling nothing. A line "LINE A", "LINE B", ... comes each
; second (18 timer ticks, as the BIOS counts them at 0040:006Ch), then DONE.
        org 100h
        mov ax, 40h
        mov es, ax
        mov bl, 'A'
next:   mov dx, [es:6Ch]
        add dx, 18
work:   mov cx, 1000
count:  imul ax, ax, 3
        loop count
        mov ax, [es:6Ch]
        sub ax, dx
        js work
        mov [line+5], bl
        mov dx, line
        mov ah, 09h
        int 21h
        inc bl
        cmp bl, 'A' + 20
        jne next
        mov dx, done
        mov ah, 09h
        int 21h
        mov ax, 4C00h
        int 21h

line:   db 'LINE A', 13, 10, '$'
done:   db 'DONE', 13, 10, '$'
